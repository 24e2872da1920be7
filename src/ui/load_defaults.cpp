#include "ui/load_defaults.h"

#include "params/model_defaults.h"
#include "ui/field_populate.h"
#include "ui/view_refresh.h"

namespace trimwerk::ui {
namespace {

// The TALON firmware that keeps its settings in the 92-byte form.
constexpr std::uint16_t kExtendedLayoutFirmware = 4;

}  // namespace

DefaultsRoutine defaultsRoutineFor(const AdapterSession& session) {
  switch (familyCode(session.escTypeCode())) {
    case kFamilyOrca:
      return DefaultsRoutine::Orca;
    case kFamilyTalon:
      return session.escFirmwareVersion() == kExtendedLayoutFirmware
                 ? DefaultsRoutine::ExtendedTalon
                 : DefaultsRoutine::TalonVesta;
    case kFamilyVestaZev:
      return DefaultsRoutine::TalonVesta;
    default:
      return DefaultsRoutine::None;
  }
}

LoadDefaultsOutcome runLoadDefaults(int dialogResult, const AdapterSession& session,
                                    EscParameterBlock& block) {
  const auto modelType = static_cast<ModelType>(dialogResult);
  if (!isValidModelType(modelType))
    return {};

  LoadDefaultsOutcome outcome;
  outcome.routine = defaultsRoutineFor(session);
  switch (outcome.routine) {
    case DefaultsRoutine::Orca:
      applyOrcaDefaults(block, modelType);
      break;
    case DefaultsRoutine::TalonVesta:
      applyTalonVestaDefaults(block, modelType);
      break;
    case DefaultsRoutine::ExtendedTalon:
      applyExtendedTalonDefaults(block, modelType, sizeNumber(session.escTypeCode()));
      break;
    case DefaultsRoutine::None:
      break;
  }

  outcome.repopulated = true;
  outcome.writes = fieldPopulateWrites(session, block);
  const ViewWrites enables = warningLimitEnableWrites(session, block);
  outcome.writes.insert(outcome.writes.end(), enables.begin(), enables.end());
  return outcome;
}

}  // namespace trimwerk::ui
