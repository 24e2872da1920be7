// What each edit field edits: its block word, how the word is typed and shown, and the range the
// connected ESC family allows. The field editors and the field populate share these rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/esc_parameter_block.h"

namespace trimwerk::ui {

enum class FieldFormat {
  Integer,    // "%u" and the unit; typed as an integer with the unit
  Capacity,   // tenths of an Ah shown as "%.1fAh" ("0.0Ah = Aus" for 0); typed in Ah with 'A'
  GearRatio,  // hundredths shown as "%.2f:1"; typed as a ratio with ':'
};

// The block word behind a field and how it is written and read.
struct FieldDisplay {
  U16Field word;
  FieldFormat format;
  std::u16string_view unit;  // Integer fields only: expected behind the number, shown behind it
};

struct FieldRule {
  FieldDisplay display;
  // Inclusive bounds in the typed unit (mV, ms, Ah, ratio ...).
  std::int32_t min;
  std::int32_t max;
};

// The rule of edit field `controlId` for the ESC of `escTypeCode` and the block as it is now (the
// battery bits pick the cut-off word; the six warning limits exist only in the 92-byte form).
// nullopt when the field does not serve that family or block: its editor then stores nothing.
// The pole count (1019) has its own procedure and is not described here.
std::optional<FieldRule> servedFieldRule(int controlId, std::uint32_t escTypeCode,
                                         const EscParameterBlock& block);

// Word and format of the fields whose display is the same for every family; nullopt for 1011,
// 1017, 1019 and ids that are no edit field.
std::optional<FieldDisplay> familyIndependentDisplay(int controlId);

// True for 1028 ... 1033, the warning limits of the 92-byte form.
bool isWarningLimitField(int controlId);

// The word formatted as `display` shows it.
std::u16string formatFieldWord(const FieldDisplay& display, std::uint16_t word);

}  // namespace trimwerk::ui
