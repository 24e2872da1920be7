// What a screen reader calls each input control of the window: the label beside it (the label is
// the control's buddy), the control's own text where it has one, and for the firmware values the
// part they belong to. The controls' visible texts stay as they are; these names are only heard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "res/string_table.h"

namespace trimwerk::ui {

// Every input control that takes a name: fields, lists, check boxes, radio buttons, the pole
// count's up-down and the two push buttons (1006 ... 1034), in creation order.
std::span<const int> namedControls();

// The label that stands beside input control `controlId` and names it (its buddy), or nullopt for
// a control that names itself or has no label of its own.
std::optional<int> labelOfControl(int controlId);

// The accessible name of input control `controlId` in `strings`' language: its label's text, the
// group's title added where two labels read the same; empty for an id that is no input control.
std::u16string accessibleName(int controlId, const res::StringTable& strings);

// The firmware values (225, 227, 229) and the label that says whose version each is (224, 226,
// 228; the adapter's label shows the connected adapter's name).
struct FirmwareValue {
  int valueId;
  int nameId;
};
std::span<const FirmwareValue> firmwareValues();

// How a firmware value is read out: "WAVEPUCK version 2.4".
std::u16string firmwareValueName(std::u16string_view name, std::u16string_view version,
                                 const res::StringTable& strings);

}  // namespace trimwerk::ui
