// What the window's inputs do to the settings block. Every function here decides and changes the
// block only; the Qt window reads the control, calls one of them and applies the answer (the text
// to show, the pole-count error box, the sibling list to reset, the fix-timing field's state).
//
// Each editor serves some of the families ORCA (100), TALON (200) and VESTA Zev (300), taken from
// the EscTypeCode; for any other family code (0 once the session is reset) it leaves the block
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/esc_parameter_block.h"
#include "settings/setting_values.h"

namespace trimwerk::ui {

// The editors read at most this many UTF-16 units of a field (a 32-unit buffer with its
// terminator); longer text is cut before parsing.
inline constexpr std::size_t kFieldTextUnits = 31;

// An edit field holds free text only while it has the focus: entering it empties it. The text the
// field is given when it gets the focus.
inline std::u16string fieldTextOnEntry() {
  return {};
}

// Why a typed text was not taken, as the setting's own check of it found.
struct FieldRefusal {
  const settings::Setting* setting = nullptr;
  settings::SetOutcome reason = settings::SetOutcome::NotAValue;  // NotAValue, OutOfRange, NotEven
  std::u16string range;  // the values allowed, as rangeText gives them: "5000..8000 mV"
};

// The answer to a field losing the focus.
struct FieldCommit {
  // The text to put into the field, or nullopt to leave the field's text as it stands.
  std::optional<std::u16string> textToShow;
  // Show the pole-count error box (owned by the client area) before rewriting the field.
  bool showPoleCountError = false;
  // The typed value was stored into the block (it may equal the value the block held).
  bool taken = false;
  // Set when text was typed for a setting the family serves and the setting refused it; nullopt
  // for a value taken, for nothing typed, and for a field whose family or block form does not
  // hold its setting.
  std::optional<FieldRefusal> refusal;
};

// Parses `text` (cut to kFieldTextUnits) for edit field `controlId`, checks it against the range
// of the connected family, stores it into the field's block word when acceptable and tells what
// the field shows: the stored value, or the block's current word when the text is refused, and
// whether the value was taken or why not. An id that is no edit field changes nothing and leaves
// the text.
FieldCommit commitFieldText(int controlId, std::uint32_t escTypeCode, std::u16string_view text,
                            params::EscParameterBlock& block);

// A click on the pole-count up-down (1020): the number it wrote into field 1019, `fieldText`, is
// stored when it is a valid pole count. True when the pole-count error box is due (an invalid,
// non-empty text with TALON or VESTA Zev); the field's text is not rewritten.
bool applyPoleCountSpin(std::uint32_t escTypeCode, std::u16string_view fieldText,
                        params::EscParameterBlock& block);

// A choice in drop-down list 1010, 1014 or 1018: item `index` (-1: none chosen) whose text is
// `itemText` (read for 1010 only). Returns the id of the other list (1014 or 1018) whose shown
// selection must be set to item 0 ("Off"), or nullopt. Governor and brake exclude each other only
// in what the lists show; the other list's bits stay in the block.
std::optional<int> applyComboSelection(int controlId, std::uint32_t escTypeCode, int index,
                                       std::u16string_view itemText,
                                       params::EscParameterBlock& block);

struct ButtonOutcome {
  bool handled = false;  // the id is one of 1007, 1008, 1012, 1022, 1023, 1025
  // For the timing radio buttons 1022 and 1023: whether field 1024 is now enabled.
  std::optional<bool> fixTimingEnabled;
};

// A click on a check box or timing radio button. `checked` is the clicked control's state;
// `autoTimingChecked` the state of 1022, which decides for both radio buttons.
ButtonOutcome applyButtonState(int controlId, std::uint32_t escTypeCode, bool checked,
                               bool autoTimingChecked, params::EscParameterBlock& block);

}  // namespace trimwerk::ui
