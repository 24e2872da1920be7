// What the window tells about a setting beyond its value: the tooltip of its control (label, unit,
// allowed range or choices for the connected ESC) and why a typed value was not taken.
#pragma once

#include <string>
#include <string_view>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "res/string_table.h"
#include "ui/field_editors.h"

namespace trimwerk::ui {

// The tooltip of input control `controlId`: the setting's label, its unit, and the values the
// connected ESC of `type` allows for `block` (or its choices); empty for a control that edits no
// setting.
std::u16string controlTooltip(int controlId, const params::EscParameterBlock& block,
                              params::EscType type, const res::StringTable& strings);

// What the tooltip of input control `controlId` tells beyond the setting's label, one line each:
// its unit and allowed values (or its choices), or why the connected ESC does not offer it; what
// a screen reader gives as the control's description. Empty for a control that edits no setting
// and for a check box. The pole count's up-down is described as its field.
std::u16string controlDescription(int controlId, const params::EscParameterBlock& block,
                                  params::EscType type, const res::StringTable& strings);

// Why a typed value was not taken, as the field's commit refused it: "BEC voltage: 5000 to 8000 mV
// allowed; kept 5600mV". `kept` is the text the field shows again.
std::u16string refusalText(const FieldRefusal& refusal, std::u16string_view kept,
                           const res::StringTable& strings);

}  // namespace trimwerk::ui
