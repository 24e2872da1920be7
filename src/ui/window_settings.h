// What an edit in the window changes, taken whole so that it can be put back: the window's block,
// whether it can be stored, and the ESC and adapter it belongs to. Undo and redo restore these and
// nothing else; what the ESC holds and the session are never part of it, so a step back sends
// nothing to the ESC.
#pragma once

#include "link/program_state.h"
#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "settings/settings_file.h"

namespace trimwerk::ui {

struct WindowSettings {
  params::EscParameterBlock block;
  bool blockValid = false;
  bool settingsMissing = false;
  settings::EscRecord blockEsc;
  settings::AdapterRecord blockAdapter;

  bool operator==(const WindowSettings&) const = default;
};

WindowSettings windowSettingsOf(const link::ProgramState& state);
void restoreWindowSettings(link::ProgramState& state, const WindowSettings& settings);

// Sets what input control `controlId` edits back to the value `esc` holds (the pole count's
// up-down as its field, either timing radio button as the timing choice). Returns true when the
// block changed; false for a control that edits nothing the family `type` serves, or one whose
// value already is the ESC's.
bool revertControlToEsc(int controlId, const params::EscParameterBlock& esc,
                        params::EscParameterBlock& block, params::EscType type);

}  // namespace trimwerk::ui
