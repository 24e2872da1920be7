/*
 * Compares the window's block with the ESC's, setting by setting over the control bindings, and
 * lists the ids of controls that differ. It also places a small marker square to the left of a
 * control.
 */
#include "ui/qt/change_markers.h"

#include <algorithm>

#include "settings/setting_values.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui::qt {
namespace {

constexpr int kMarkerSize = 4;
constexpr int kMarkerGap = 3;  // between the marker and the control

}  // namespace

std::vector<int> controlsDifferingFromEsc(const link::ProgramState& state) {
  std::vector<int> differing;
  if (!state.escBlock || !state.blockValid || state.settingsMissing)
    return differing;
  const params::EscType type = params::EscType::fromTypeCode(state.session.escTypeCode());
  for (const ui::ControlBinding& binding : ui::controlBindings()) {
    const settings::Setting* setting = ui::settingOfControl(binding.controlId, type);
    // A binding is skipped when its setting has another key, is not served by this ESC type, or is
    // not allowed by the block's form.
    if (!setting || setting->key != binding.key || !settings::servedBy(*setting, type) ||
        !settings::allowedByForm(*setting, state.block))
      continue;
    if (settings::rawValue(*setting, state.block) == settings::rawValue(*setting, *state.escBlock))
      continue;
    // Several bindings can name one control, so each id is listed once.
    if (std::find(differing.begin(), differing.end(), binding.controlId) == differing.end())
      differing.push_back(binding.controlId);
  }
  return differing;
}

QRect changeMarkerRect(const QRect& geometry) {
  // With left 100 and centre y 50, the square spans x 93 to 96 and y 48 to 51.
  return QRect(geometry.left() - kMarkerGap - kMarkerSize, geometry.center().y() - kMarkerSize / 2,
               kMarkerSize, kMarkerSize);
}

}  // namespace trimwerk::ui::qt
