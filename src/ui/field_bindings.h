// Which setting each input control of the window shows and edits. The window's controls know
// settings only by key; what a setting means is in the settings table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "params/esc_type.h"
#include "settings/setting_table.h"

namespace trimwerk::ui {

// The controls the window's code names itself.
inline constexpr int kLoadDefaultsButtonId = 1009;
inline constexpr int kAutoTimingRadioId = 1022;
inline constexpr int kFixTimingFieldId = 1024;
inline constexpr int kStoreButtonId = 1034;

enum class ControlRole {
  Field,            // an edit field: the setting's text
  List,             // a drop-down list: the choice's index
  CheckBox,         // an on/off bit
  AutoTimingRadio,  // checked for choice 0 of "timing"
  FixTimingRadio,   // checked for choice 1 of "timing"; enables the fix-timing field
};

struct ControlBinding {
  int controlId;
  std::string_view key;
  ControlRole role;
  // The field populate shows a capacity of 0 as "0.0Ah"; only the field's editor adds "= Aus".
  bool populateWithoutOffMark = false;
};

// Every binding, in the order the field populate writes them. A control may name two settings
// that share its word for different families (1017: "i-part" for ORCA, "ri-comp" otherwise).
std::span<const ControlBinding> controlBindings();

// The setting control `controlId` edits for `type`: the binding whose setting the family serves,
// else the control's first binding (so an unserved field still knows its word and format); null
// for a control that edits no setting.
const settings::Setting* settingOfControl(int controlId, params::EscType type);

// The control that shows setting `key` in role Field, List or CheckBox, or nullopt.
std::optional<int> controlOfSetting(std::string_view key);

// Whether any setting of the control is served by the family, and whether one needs the 92-byte
// form: what the view refresh enables the control by.
bool controlServedByFamily(int controlId, params::EscType type);
bool controlNeedsExtendedForm(int controlId);

}  // namespace trimwerk::ui
