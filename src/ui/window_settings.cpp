/*
 * Copies the block-related part of the program state out as one value and back in, and puts a
 * single control's setting back to the ESC's value.
 */
#include "ui/window_settings.h"

#include "settings/setting_values.h"
#include "ui/control_layout.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {

WindowSettings windowSettingsOf(const link::ProgramState& state) {
  return WindowSettings{state.block, state.blockValid, state.settingsMissing, state.blockEsc,
                        state.blockAdapter};
}

void restoreWindowSettings(link::ProgramState& state, const WindowSettings& settings) {
  state.block = settings.block;
  state.blockValid = settings.blockValid;
  state.settingsMissing = settings.settingsMissing;
  state.blockEsc = settings.blockEsc;
  state.blockAdapter = settings.blockAdapter;
}

bool revertControlToEsc(int controlId, const params::EscParameterBlock& esc,
                        params::EscParameterBlock& block, params::EscType type) {
  // The pole count's up-down reverts the setting of its buddy field.
  if (controlId == kPoleCountUpDown.upDownId)
    controlId = kPoleCountUpDown.buddyId;
  const settings::Setting* setting = settingOfControl(controlId, type);
  // The other form's words are not the ESC's to give: a 92-byte word has no value in 80 bytes.
  if (!setting || !settings::servedBy(*setting, type) || esc.blockLength() != block.blockLength() ||
      !settings::allowedByForm(*setting, block))
    return false;
  // The copy lets the result tell whether storing the ESC's raw value changed the block; an equal
  // value gives false even though the control was valid.
  const params::EscParameterBlock before = block;
  settings::storeRaw(*setting, settings::rawValue(*setting, esc), block, type);
  return block != before;
}

}  // namespace trimwerk::ui
