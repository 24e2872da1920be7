// Reading a typed number with its unit, from an edit field or from the command line. Every parser
// works on UTF-16 text and never consults the process locale: the decimal point is always '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trimwerk::settings {

struct ParsedInteger {
  bool valid = false;
  // The converted number, also when `valid` is false because of the unit or the form of the text;
  // 0 when no digits could be converted.
  std::int32_t value = 0;
};

// An integer field's text: optional blanks and tabs, a decimal number as wcstol reads it (sign,
// digits; values beyond 32 bits held at the nearest bound), blanks and tabs, then - if anything is
// left and `unit` is not empty - text that begins with `unit` (case matters; what follows it is
// not examined). Valid only when the number's canonical rendering begins with the character the
// number starts with, which refuses '+5', '05', '-0' and a held value such as '3000000000'.
ParsedInteger parseUnitInteger(std::u16string_view text, std::u16string_view unit);

// Beyond this a typed exponent is held: no text is long enough for the difference to matter.
inline constexpr std::int64_t kExponentHold = 1'000'000'000'000'000;  // 10^15

// The typed decimal number exactly as written, without binary rounding: digits × 10^exponent.
struct ParsedDecimal {
  bool valid = false;
  bool negative = false;  // a '-' was typed (also before a zero)
  std::string digits;     // ASCII digits without leading zeros; empty for zero
  // The power of ten of the last digit, held within +-kExponentHold: "2.35" is 235 and -2,
  // "1e3" is 1 and 3.
  std::int64_t exponent = 0;
};

// A decimal field's text: white space, a number (optional sign, digits with at most one '.',
// optional exponent; no hexadecimal, infinity or NaN forms), white space, then either the end or
// a word whose first character is `unitMark` ('A' for capacities, ':' for the gear ratio).
ParsedDecimal parseUnitDecimal(std::u16string_view text, char16_t unitMark);

// The command line's stricter forms: the whole text is the number, optionally followed by the
// setting's unit, with blanks or tabs allowed only between the two; nothing before the number and
// nothing after the unit. The number is written as the window's parser reads it (integers in
// their canonical form: no '+', no leading zero, no '-0'). An empty `unit` allows the bare
// number only. "6000", "6000mV" and "6000 mV" are valid for "mV"; " 6000", "6000mVx", "6000 V"
// are not; "3.5:1" is valid for ":1", "3.5:10" is not.
ParsedInteger parseStrictInteger(std::u16string_view text, std::u16string_view unit);
ParsedDecimal parseStrictDecimal(std::u16string_view text, std::u16string_view unit);

// A decimal number in steps of 10^-decimals (tenths for 1, hundredths for 2), truncated toward
// zero as the field's step asks: "2.35" with 1 decimal is 23 steps and a dropped rest. Numbers
// beyond +-kHeldSteps are held there; every word's range lies far inside.
struct DecimalSteps {
  std::int64_t steps = 0;    // with the number's sign
  bool droppedRest = false;  // non-zero digits below the step were dropped
  bool negative = false;     // the number is below zero, also when `steps` is 0 ("-0.01")
};

inline constexpr std::int64_t kHeldSteps = 1'000'000'000'000'000;  // 10^15

DecimalSteps decimalSteps(const ParsedDecimal& number, int decimals);

// Whether the number the steps were taken from lies within [min, max] steps, both inclusive: the
// dropped rest counts, so 100.01 is above 100.0 though both are 1000 tenths.
bool stepsWithin(const DecimalSteps& number, std::int64_t min, std::int64_t max);

}  // namespace trimwerk::settings
