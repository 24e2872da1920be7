/*
 * Turns numbers into display text and turns hexadecimal text back into bytes. Each formatter
 * writes its digits with std::to_chars into a 64-character stack buffer; the UTF-16 formatters
 * then widen that ASCII and append a unit suffix.
 */
#include "settings/number_text.h"

#include <array>
#include <charconv>
#include <system_error>

namespace trimwerk::settings {
namespace {

// Room for any u32 or any u16 word divided by 10 or 100 with two decimals, with plenty to spare.
constexpr std::size_t kNumberBufferSize = 64;

std::u16string withSuffix(std::string_view number, std::u16string_view suffix) {
  std::u16string text = utf16FromAscii(number);
  text += suffix;
  return text;
}

}  // namespace

std::u16string utf16FromAscii(std::string_view ascii) {
  std::u16string text;
  text.reserve(ascii.size());
  // Each byte becomes the UTF-16 code unit of the same value, which is exact for the ASCII that
  // to_chars writes.
  for (char c : ascii)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return text;
}

std::u16string formatUnsigned(std::uint32_t value, std::u16string_view suffix) {
  std::array<char, kNumberBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (result.ec != std::errc{})
    return std::u16string(suffix);  // cannot happen for a u32 in 64 characters
  return withSuffix(std::string_view(buffer.data(), result.ptr), suffix);
}

// Rounds to `decimals` places in fixed notation, never exponent form; formatGearRatio(250) gives
// 2.5, printed as "2.50" followed by ":1".
std::u16string formatFixed(double value, int decimals, std::u16string_view suffix) {
  std::array<char, kNumberBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc{})
    return std::u16string(suffix);  // only a huge value would not fit; the window has none
  return withSuffix(std::string_view(buffer.data(), result.ptr), suffix);
}

std::u16string formatHex(std::uint32_t value, int digits) {
  return u"0x" + utf16FromAscii(hexDigits(value, digits));
}

std::u16string formatCapacity(std::uint16_t tenths, bool markOff) {
  const double ampereHours = static_cast<double>(tenths) / 10.0;
  // Only a zero capacity with markOff gets the off label: 0 gives "0.0Ah = Aus", while 125 tenths
  // gives "12.5Ah".
  if (tenths == 0 && markOff)
    return formatFixed(ampereHours, 1, u"Ah = Aus");
  return formatFixed(ampereHours, 1, u"Ah");
}

std::u16string formatGearRatio(std::uint16_t hundredths) {
  return formatFixed(static_cast<double>(hundredths) / 100.0, 2, u":1");
}

std::string decimalText(std::int64_t value) {
  std::array<char, kNumberBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // The error code is not checked because a 64-bit value takes at most 20 digits and a sign, well
  // inside the buffer.
  return std::string(buffer.data(), result.ptr);
}

std::string decimalText(std::uint64_t value) {
  std::array<char, kNumberBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string paddedDecimalText(std::uint64_t value, int width) {
  std::string digits = decimalText(value);
  // A width at or below the digit count leaves the text unchanged: 7 at width 3 gives "007", and
  // 1234 at width 3 gives "1234".
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string hexDigits(std::uint32_t value, int width) {
  std::array<char, kNumberBufferSize> buffer{};
  // to_chars in base 16 writes lowercase digits with no prefix, so 0x1F at width 4 becomes "001f".
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
  std::string digits(buffer.data(), result.ptr);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string hexBytes(std::span<const std::uint8_t> bytes, std::string_view separator) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * (2 + separator.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The separator goes only between bytes, and each byte is written high nibble first: {0xAB,
    // 0x01} with ":" gives "ab:01".
    if (i != 0)
      text += separator;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

HexDecoding decodeHexDigits(std::string_view digits) {
  // Every character is checked before the length, so "0g" reports character 2 (counted from one)
  // and "abc" reports an odd count of 3; nothing is decoded until both checks pass.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (hexDigitValue(digits[i]) < 0)
      return {{}, "character " + decimalText(std::uint64_t{i + 1}) + " is not a hexadecimal digit"};
  }
  if (digits.size() % 2 != 0)
    return {{},
            decimalText(std::uint64_t{digits.size()}) + " hexadecimal digits; a byte takes two"};
  HexDecoding result;
  result.bytes.resize(digits.size() / 2);
  for (std::size_t i = 0; i < result.bytes.size(); ++i) {
    // The first digit of each pair is the high nibble: "1f" gives 1 * 16 + 15 = 31.
    result.bytes[i] = static_cast<std::uint8_t>(hexDigitValue(digits[2 * i]) * 16 +
                                                hexDigitValue(digits[2 * i + 1]));
  }
  return result;
}

}  // namespace trimwerk::settings
