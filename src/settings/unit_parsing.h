// Reading a typed number with its unit from an edit field. Both parsers work on UTF-16 text and
// never consult the process locale: the decimal point is always '.'.
#pragma once

#include <cstdint>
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

struct ParsedDecimal {
  bool valid = false;
  float value = 0.0f;  // the nearest single-precision value to the typed number
};

// A decimal field's text: white space, a number (optional sign, digits with at most one '.',
// optional exponent; no hexadecimal, infinity or NaN forms), white space, then either the end or
// a word whose first character is `unitMark` ('A' for capacities, ':' for the gear ratio).
ParsedDecimal parseUnitDecimal(std::u16string_view text, char16_t unitMark);

}  // namespace trimwerk::settings
