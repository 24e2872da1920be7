// Number texts: the window's (UTF-16), and the plain ASCII ones of files, traces, messages and
// tests. One set for the whole program. They never depend on the process locale: the decimal point
// is always
// '.', on a German desktop too, because the field editors read back exactly what they show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trimwerk::settings {

// Units: the parsers expect them behind a typed number, the fields show them behind the value.
inline constexpr std::u16string_view kMilliVolt = u"mV";
inline constexpr std::u16string_view kMilliSecond = u"ms";
inline constexpr std::u16string_view kMilliOhm = u"mOhm";
inline constexpr std::u16string_view kDegree = u"\u00B0";  // one code unit, U+00B0
inline constexpr std::u16string_view kDegreeCelsius = u"\u00B0C";
inline constexpr std::u16string_view kMilliAmpere = u"mA";
inline constexpr std::u16string_view kAmpere = u"A";

// The unit marks of the decimal fields: ampere-hours and the ":1" of a gear ratio.
inline constexpr char16_t kAmpereHourMark = u'A';
inline constexpr char16_t kRatioMark = u':';

// ASCII text widened to UTF-16 (each char one code unit).
std::u16string utf16FromAscii(std::string_view ascii);

// `value` in unsigned decimal, then `suffix` ("%umV" and the like).
std::u16string formatUnsigned(std::uint32_t value, std::u16string_view suffix = {});

// `value` with exactly `decimals` digits behind the point, then `suffix`. Rounds like printf's
// "%.1f" / "%.2f": to the nearest of the exact binary value, ties to even.
std::u16string formatFixed(double value, int decimals, std::u16string_view suffix = {});

// `value` as "0x" and at least `digits` lower-case hexadecimal digits ("0x0104").
std::u16string formatHex(std::uint32_t value, int digits);

// A capacity word in tenths of an Ah as "%.1fAh"; a word of 0 reads "0.0Ah = Aus" (off) when
// `markOff` is set, as the capacity editors show it.
std::u16string formatCapacity(std::uint16_t tenths, bool markOff);

// A gear ratio word in hundredths as "%.2f:1" (350 -> "3.50:1").
std::u16string formatGearRatio(std::uint16_t hundredths);

// --- ASCII texts ---

// `value` in decimal ("-12", "4294967295").
std::string decimalText(std::int64_t value);
std::string decimalText(std::uint64_t value);
inline std::string decimalText(std::uint32_t value) {
  return decimalText(std::uint64_t{value});
}
inline std::string decimalText(int value) {
  return decimalText(std::int64_t{value});
}

// `value` in decimal with at least `width` digits, zeros in front ("07").
std::string paddedDecimalText(std::uint64_t value, int width);

// `value` in lower-case hexadecimal with at least `width` digits ("0000abcd"), no prefix.
std::string hexDigits(std::uint32_t value, int width);

// Two lower-case hexadecimal digits per byte, `separator` between bytes ("50 00 04").
std::string hexBytes(std::span<const std::uint8_t> bytes, std::string_view separator = {});

// The value of one hexadecimal digit of either case; -1 for any other character.
int hexDigitValue(char c);

// Bytes from two hexadecimal digits each (either case, nothing between them), or what is wrong
// with the text: "character 3 is not a hexadecimal digit" (the first such, counted from 1), else
// "5 hexadecimal digits; a byte takes two".
struct HexDecoding {
  std::vector<std::uint8_t> bytes;  // empty when `problem` is set
  std::string problem;              // empty when the text is good
  bool ok() const { return problem.empty(); }
};
HexDecoding decodeHexDigits(std::string_view digits);

}  // namespace trimwerk::settings
