#include "settings/unit_parsing.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace trimwerk::settings {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32MinMagnitude =
    -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());

// Digits of a step count below kHeldSteps (10^15).
constexpr std::size_t kMaxStepDigits = 15;

bool isBlankOrTab(char16_t c) {
  return c == u' ' || c == u'\t';
}

// White space as the C library's conversions skip it.
bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

std::size_t skip(std::u16string_view text, std::size_t pos, bool (*what)(char16_t)) {
  while (pos < text.size() && what(text[pos]))
    ++pos;
  return pos;
}

// First character of the value written in signed decimal without leading zeros.
char16_t firstRenderedCharacter(std::int32_t value) {
  if (value < 0)
    return u'-';
  std::int32_t v = value;
  while (v >= 10)
    v /= 10;
  return static_cast<char16_t>(u'0' + v);
}

// Reads the integer at `pos` as wcstol does after its white space: a sign, then digits, the value
// held at the 32-bit bounds. Returns the position behind it, or npos when there are no digits.
std::size_t scanInteger(std::u16string_view text, std::size_t pos, std::int32_t& value) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  const std::size_t digitsBegin = pos;
  const std::int64_t limit = negative ? kInt32MinMagnitude : kInt32Max;
  std::int64_t magnitude = 0;
  for (; pos < text.size() && isDigit(text[pos]); ++pos) {
    magnitude = magnitude * 10 + (text[pos] - u'0');
    if (magnitude > limit)
      magnitude = limit;  // held at the bound while the remaining digits are consumed
  }
  if (pos == digitsBegin)
    return std::u16string_view::npos;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return pos;
}

// Reads the decimal number at `pos` into `out`; returns the position behind it, or npos when
// there is no number.
std::size_t scanDecimal(std::u16string_view text, std::size_t pos, ParsedDecimal& out) {
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    out.negative = text[pos] == u'-';
    ++pos;
  }
  std::size_t digitCount = 0;
  std::int64_t digitsAfterPoint = 0;
  bool seenPoint = false;
  for (; pos < text.size(); ++pos) {
    const char16_t c = text[pos];
    if (isDigit(c)) {
      ++digitCount;
      if (seenPoint)
        ++digitsAfterPoint;
      // Leading zeros carry no value; the point's place is kept in the exponent.
      if (c != u'0' || !out.digits.empty())
        out.digits.push_back(static_cast<char>(c));
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digitCount == 0)
    return std::u16string_view::npos;

  std::int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
    std::size_t p = pos + 1;
    bool negativeExponent = false;
    if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
      negativeExponent = text[p] == u'-';
      ++p;
    }
    if (p < text.size() && isDigit(text[p])) {
      // An exponent counts only with at least one digit; otherwise the 'e' is left as text.
      for (; p < text.size() && isDigit(text[p]); ++p)
        exponent = std::min(exponent * 10 + (text[p] - u'0'), kExponentHold);
      if (negativeExponent)
        exponent = -exponent;
      pos = p;
    }
  }
  out.exponent = exponent - digitsAfterPoint;
  return pos;
}

// What stands behind a number on the command line: nothing, or the unit after optional blanks.
bool onlyUnitFollows(std::u16string_view text, std::size_t pos, std::u16string_view unit) {
  if (pos == text.size())
    return true;
  pos = skip(text, pos, isBlankOrTab);
  return !unit.empty() && text.substr(pos) == unit;
}

}  // namespace

ParsedInteger parseUnitInteger(std::u16string_view text, std::u16string_view unit) {
  const std::size_t start = skip(text, 0, isBlankOrTab);

  // The conversion itself, with wcstol's own leading white space, sign and clamping.
  ParsedInteger parsed;
  std::size_t pos = scanInteger(text, skip(text, start, isSpace), parsed.value);
  if (pos == std::u16string_view::npos)
    return {};

  pos = skip(text, pos, isBlankOrTab);
  const std::u16string_view rest = text.substr(pos);
  if (!rest.empty() && !unit.empty() && !rest.starts_with(unit))
    return parsed;

  parsed.valid = firstRenderedCharacter(parsed.value) == text[start];
  return parsed;
}

ParsedDecimal parseUnitDecimal(std::u16string_view text, char16_t unitMark) {
  ParsedDecimal parsed;
  std::size_t pos = scanDecimal(text, skip(text, 0, isSpace), parsed);
  if (pos == std::u16string_view::npos)
    return {};
  pos = skip(text, pos, isSpace);
  // Anything left is a word of which only the first character counts.
  parsed.valid = pos == text.size() || text[pos] == unitMark;
  return parsed;
}

ParsedInteger parseStrictInteger(std::u16string_view text, std::u16string_view unit) {
  ParsedInteger parsed;
  const std::size_t pos = scanInteger(text, 0, parsed.value);
  if (pos == std::u16string_view::npos)
    return {};
  parsed.valid =
      firstRenderedCharacter(parsed.value) == text[0] && onlyUnitFollows(text, pos, unit);
  return parsed;
}

ParsedDecimal parseStrictDecimal(std::u16string_view text, std::u16string_view unit) {
  ParsedDecimal parsed;
  const std::size_t pos = scanDecimal(text, 0, parsed);
  if (pos == std::u16string_view::npos)
    return {};
  parsed.valid = onlyUnitFollows(text, pos, unit);
  return parsed;
}

DecimalSteps decimalSteps(const ParsedDecimal& number, int decimals) {
  DecimalSteps result;
  const std::string& digits = number.digits;
  if (digits.empty())
    return result;  // zero, whatever its sign
  result.negative = number.negative;
  // The number is digits × 10^shift steps.
  const std::int64_t shift = number.exponent + decimals;
  std::int64_t steps = 0;
  if (shift >= 0) {
    if (digits.size() + static_cast<std::uint64_t>(shift) > kMaxStepDigits) {
      steps = kHeldSteps;
    } else {
      for (char digit : digits)
        steps = steps * 10 + (digit - '0');
      for (std::int64_t i = 0; i < shift; ++i)
        steps *= 10;
    }
  } else {
    const std::uint64_t dropped = static_cast<std::uint64_t>(-shift);
    const std::size_t kept = dropped >= digits.size() ? 0 : digits.size() - dropped;
    // The first digit is never zero, so a number whose every digit is dropped leaves a rest.
    result.droppedRest = std::any_of(digits.begin() + static_cast<std::ptrdiff_t>(kept),
                                     digits.end(), [](char digit) { return digit != '0'; });
    if (kept > kMaxStepDigits) {
      steps = kHeldSteps;
    } else {
      for (std::size_t i = 0; i < kept; ++i)
        steps = steps * 10 + (digits[i] - '0');
    }
  }
  result.steps = number.negative ? -steps : steps;
  return result;
}

bool stepsWithin(const DecimalSteps& number, std::int64_t min, std::int64_t max) {
  // Truncation moved a positive number down and a negative one up to its step.
  const bool above =
      number.steps > max || (number.steps == max && number.droppedRest && !number.negative);
  const bool below =
      number.steps < min || (number.steps == min && number.droppedRest && number.negative);
  return !above && !below;
}

}  // namespace trimwerk::settings
