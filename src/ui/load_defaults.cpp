/*
 * Turns the Load defaults dialog's answer into a defaults run on the block, followed by the window
 * updates, with the routine chosen from the session's ESC type and firmware.
 */
#include "ui/load_defaults.h"

#include "params/model_defaults.h"
#include "ui/field_populate.h"
#include "ui/view_refresh.h"

namespace trimwerk::ui {

DefaultsRoutine defaultsRoutineFor(const link::AdapterSession& session) {
  return params::defaultsRoutineFor(session.escTypeCode(), session.escFirmwareVersion());
}

LoadDefaultsOutcome runLoadDefaults(int dialogResult, const link::AdapterSession& session,
                                    params::EscParameterBlock& block) {
  const auto modelType = static_cast<params::ModelType>(dialogResult);
  if (!isValidModelType(modelType))
    return {};

  LoadDefaultsOutcome outcome;
  outcome.routine =
      applyDefaultsFor(block, modelType, session.escTypeCode(), session.escFirmwareVersion());

  outcome.repopulated = true;
  outcome.writes = fieldPopulateWrites(session, block);
  // Appended after the populate because the defaults may have switched the block between its
  // 80-byte and 92-byte forms.
  const ViewWrites enables = warningLimitEnableWrites(session, block);
  outcome.writes.insert(outcome.writes.end(), enables.begin(), enables.end());
  return outcome;
}

}  // namespace trimwerk::ui
