#include "settings/unit_parsing.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace trimwerk::settings {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32MinMagnitude =
    -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());

// Beyond this a decimal exponent only decides between overflow and underflow, so larger ones are
// held here instead of overflowing the counter.
constexpr int kExponentHold = 100000;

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

// The digits and exponent of a decimal number as read from the text.
struct DecimalLiteral {
  bool negative = false;
  std::string ascii;  // mantissa and exponent without the sign, for std::from_chars
  // Decimal order of the first non-zero digit (1.5 -> 0, 0.05 -> -2), or none when every digit
  // is zero; tells overflow from underflow when the conversion is out of range.
  bool anyNonZeroDigit = false;
  long order = 0;
};

// Reads the number at `pos`; returns the position behind it, or npos when there is no number.
std::size_t scanDecimal(std::u16string_view text, std::size_t pos, DecimalLiteral& out) {
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    out.negative = text[pos] == u'-';
    ++pos;
  }
  std::size_t digitCount = 0;
  long digitsBeforePoint = 0;
  bool seenPoint = false;
  long firstNonZeroIndex = -1;  // index among all mantissa digits
  for (; pos < text.size(); ++pos) {
    const char16_t c = text[pos];
    if (isDigit(c)) {
      if (c != u'0' && firstNonZeroIndex < 0)
        firstNonZeroIndex = static_cast<long>(digitCount);
      ++digitCount;
      if (!seenPoint)
        ++digitsBeforePoint;
      out.ascii.push_back(static_cast<char>(c));
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
      out.ascii.push_back('.');
    } else {
      break;
    }
  }
  if (digitCount == 0)
    return std::u16string_view::npos;

  long exponent = 0;
  if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
    std::size_t p = pos + 1;
    bool negativeExponent = false;
    if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
      negativeExponent = text[p] == u'-';
      ++p;
    }
    if (p < text.size() && isDigit(text[p])) {
      // An exponent counts only with at least one digit; otherwise the 'e' is left as text.
      out.ascii.push_back('e');
      if (negativeExponent)
        out.ascii.push_back('-');
      for (; p < text.size() && isDigit(text[p]); ++p) {
        out.ascii.push_back(static_cast<char>(text[p]));
        if (exponent < kExponentHold)
          exponent = exponent * 10 + (text[p] - u'0');
      }
      if (negativeExponent)
        exponent = -exponent;
      pos = p;
    }
  }

  out.anyNonZeroDigit = firstNonZeroIndex >= 0;
  if (out.anyNonZeroDigit)
    out.order = digitsBeforePoint - 1 - firstNonZeroIndex + exponent;
  return pos;
}

float toNearestFloat(const DecimalLiteral& literal) {
  float magnitude = 0.0f;
  const char* first = literal.ascii.data();
  const char* last = first + literal.ascii.size();
  const auto result = std::from_chars(first, last, magnitude, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a float rounds to infinity, too small to zero, as a C conversion gives them.
    magnitude = literal.order >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (result.ec != std::errc{}) {
    magnitude = 0.0f;  // the scanner only passes well-formed literals
  }
  return literal.negative ? -magnitude : magnitude;
}

}  // namespace

ParsedInteger parseUnitInteger(std::u16string_view text, std::u16string_view unit) {
  const std::size_t start = skip(text, 0, isBlankOrTab);

  // The conversion itself, with wcstol's own leading white space, sign and clamping.
  std::size_t pos = skip(text, start, isSpace);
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
    return {};
  ParsedInteger parsed;
  parsed.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);

  pos = skip(text, pos, isBlankOrTab);
  const std::u16string_view rest = text.substr(pos);
  if (!rest.empty() && !unit.empty() && !rest.starts_with(unit))
    return parsed;

  parsed.valid = firstRenderedCharacter(parsed.value) == text[start];
  return parsed;
}

ParsedDecimal parseUnitDecimal(std::u16string_view text, char16_t unitMark) {
  std::size_t pos = skip(text, 0, isSpace);
  DecimalLiteral literal;
  pos = scanDecimal(text, pos, literal);
  if (pos == std::u16string_view::npos)
    return {};
  ParsedDecimal parsed;
  parsed.value = toNearestFloat(literal);

  pos = skip(text, pos, isSpace);
  // Anything left is a word of which only the first character counts.
  parsed.valid = pos == text.size() || text[pos] == unitMark;
  return parsed;
}

}  // namespace trimwerk::settings
