// Reading, describing and setting one setting of a block. Every function is a plain function of
// the row, the block and the ESC type (family code and size number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "res/text_id.h"
#include "settings/setting_table.h"

namespace trimwerk::settings {

// Turns a string-table id into its text in the user's language; rows only know the ids.
using TextLookup = std::function<std::u16string(res::TextId stringId)>;

std::u16string textOf(const Text& text, const TextLookup& lookup);

// Where the setting's word lies in this block: its own offset, or for the cut-off the word the
// battery type bits choose.
std::size_t wordOffset(const Setting& setting, const params::EscParameterBlock& block);

// The setting's raw value: the word (the chosen cut-off word for the cut-off), the choice index,
// 0 or 1 for an on/off bit, the masked bits for the other flags.
std::uint32_t rawValue(const Setting& setting, const params::EscParameterBlock& block);

// The raw value as the window shows it: "5600mV", "3.50:1", "0.0Ah = Aus", "LiPo", "Off";
// opaque words in hexadecimal ("0x0104"). Choices and on/off read their label through `lookup`.
std::u16string valueText(const Setting& setting, std::uint32_t raw, const TextLookup& lookup);

// The limits in force for this block: the cut-off's range follows the battery type bits.
Limits effectiveLimits(const Setting& setting, const params::EscParameterBlock& block,
                       params::EscType type);

// The allowed values as text, without words: "5000..8000 mV", "0.0..100.0 Ah",
// "0.00..655.00:1", "2, 4 ... 32" for even values, "nimh, lipo, lifepo" for choices. Empty when
// the family does not serve the setting.
std::u16string rangeText(const Setting& setting, const params::EscParameterBlock& block,
                         params::EscType type);

// The unit shown behind the value: "mV", "Ah", ":1"; empty for plain numbers and choices.
std::u16string_view shownUnit(const Setting& setting);

// How many of the block's words make one unit of the value as typed: 100 for the gear ratio
// (hundredths), 10 for a capacity (tenths of an Ah), 1 for every other setting.
std::uint32_t wordsPerUnit(const Setting& setting);

// A number word in the unit it is typed in: 350 is 3.5 for the gear ratio, 23 is 2.3 Ah.
double valueInUnit(const Setting& setting, std::uint32_t raw);

// The smallest change a number takes, in its unit: 0.01 for the gear ratio, 0.1 for a capacity,
// 2 where only even values are allowed, 1 otherwise; 0 for choices, on/off and opaque words,
// which have no steps.
double stepInUnit(const Setting& setting);

struct SettingDescription {
  const Setting* setting = nullptr;
  bool served = false;         // the family has this setting
  bool allowedByForm = false;  // the block's form holds it
  Limits limits;               // for numbers: in the typed unit, this family, this block
  std::u16string range;        // rangeText
};

SettingDescription describeSetting(const Setting& setting, const params::EscParameterBlock& block,
                                   params::EscType type);

enum class SetOutcome {
  Stored,
  NotServed,   // the family does not have the setting: nothing stored
  NotInForm,   // the block's form does not hold it (warning limits in 80 bytes)
  ReadOnly,    // hidden or opaque: only carried
  NotAValue,   // the text is no number with the right unit, or no choice's name
  OutOfRange,  // a number outside the family's range
  NotEven,     // a pole count that is odd
};

struct SetResult {
  SetOutcome outcome = SetOutcome::NotServed;
  std::u16string range;  // the allowed values, for the message that refuses
  bool stored() const { return outcome == SetOutcome::Stored; }
};

// How a value's text is read: as the window's fields read it, or as the command line does, where
// nothing but the number and the setting's own unit may stand (see parseStrictInteger).
enum class TextRules { Window, Strict };

// Sets a number from text: the integer or decimal parser with the row's unit, the range of the
// family (inclusive); a decimal is taken exactly as typed and truncated to the field's step
// ("4.1" is 410 hundredths, "4.105" too); a choice or on/off from its key ("lipo", "fix", "on").
// The block is changed only when the result is Stored. Read-only rows are refused.
SetResult setFromText(const Setting& setting, std::u16string_view text,
                      params::EscParameterBlock& block, params::EscType type,
                      TextRules rules = TextRules::Window);

// Whether `raw`, a number word of an Integer or Decimal row, is a value the row allows for this
// family and block: within its limits (decimals in their tenths or hundredths), and even where
// only even values are allowed. Always true for the other kinds, which have no range.
bool rawWithinRange(const Setting& setting, std::uint32_t raw,
                    const params::EscParameterBlock& block, params::EscType type);

// Stores `raw` (a word in the block's unit, a choice index or 0/1) without asking whether the row
// is read-only; the window's own controls use this for its hidden check boxes. Also keeps ORCA's
// I part in capacityLimit. Nothing happens for a family the row does not serve.
void storeRaw(const Setting& setting, std::uint32_t raw, params::EscParameterBlock& block,
              params::EscType type);

}  // namespace trimwerk::settings
