/*
 * Tests the text forms numbers take. For the window there is UTF-16 text: unsigned values with a
 * unit written right after the digits, fixed-point values rounded like printf, gear ratios in
 * hundredths and capacities in tenths. For files and messages there is ASCII decimal and
 * hexadecimal text, including hex digits decoded back to bytes with the exact problem message.
 */
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace trimwerk::settings {
namespace {

TEST(DisplayFormat, UnsignedWithUnit) {
  // No space goes between digits and unit. The uint32 maximum is printed in full, without
  // grouping.
  EXPECT_EQ(formatUnsigned(6000, kMilliVolt), u"6000mV");
  EXPECT_EQ(formatUnsigned(0, kMilliSecond), u"0ms");
  EXPECT_EQ(formatUnsigned(30, kDegree), u"30\u00B0");
  EXPECT_EQ(formatUnsigned(100, kDegreeCelsius), u"100\u00B0C");
  EXPECT_EQ(formatUnsigned(4294967295u, kMilliVolt), u"4294967295mV");
  EXPECT_EQ(formatUnsigned(7), u"7");
}

struct FixedCase {
  double value;
  int decimals;
  std::u16string_view text;
};

// printf rounds the exact binary value, ties to even.
TEST(DisplayFormat, FixedRoundsLikePrintf) {
  // 0.125, 0.375, 2.25 and 0.25 are exact binary ties, so they go to the even digit. 2.35 is
  // stored just above its decimal value and 0.15 just below, so they round to 2.4 and 0.1.
  const FixedCase cases[] = {
      {0.05, 2, u"0.05"},     {10.05, 2, u"10.05"}, {0.125, 2, u"0.12"}, {0.375, 2, u"0.38"},
      {2.25, 1, u"2.2"},      {2.35, 1, u"2.4"},    {0.15, 1, u"0.1"},   {0.25, 1, u"0.2"},
      {6553.5, 1, u"6553.5"}, {0.0, 1, u"0.0"},
  };
  for (const FixedCase& c : cases)
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

struct WordCase {
  std::uint16_t word;
  std::u16string_view text;
};

TEST(DisplayFormat, GearRatioInHundredths) {
  // The word holds hundredths, and two decimals are always shown: 5 gives 0.05:1 and 329 gives
  // 3.29:1.
  const WordCase cases[] = {{5, u"0.05:1"},   {1005, u"10.05:1"},   {350, u"3.50:1"},
                            {0, u"0.00:1"},   {100, u"1.00:1"},     {375, u"3.75:1"},
                            {329, u"3.29:1"}, {65500, u"655.00:1"}, {65535, u"655.35:1"}};
  for (const WordCase& c : cases)
    EXPECT_EQ(formatGearRatio(c.word), c.text) << c.word;
}

TEST(DisplayFormat, CapacityInTenths) {
  const WordCase cases[] = {{22, u"2.2Ah"}, {1000, u"100.0Ah"}, {128, u"12.8Ah"},
                            {5, u"0.5Ah"},  {1, u"0.1Ah"},      {65535, u"6553.5Ah"}};
  // The flag matters only for zero, which gains the " = Aus" suffix when the flag is true.
  for (const WordCase& c : cases) {
    EXPECT_EQ(formatCapacity(c.word, true), c.text) << c.word;
    EXPECT_EQ(formatCapacity(c.word, false), c.text) << c.word;
  }
  EXPECT_EQ(formatCapacity(0, true), u"0.0Ah = Aus");
  EXPECT_EQ(formatCapacity(0, false), u"0.0Ah");
}

}  // namespace
}  // namespace trimwerk::settings

namespace trimwerk::settings {
namespace {

// paddedDecimalText pads to a minimum width and never cuts digits. hexDigits writes lowercase and
// pads to the given width, and width 0 means no padding.
TEST(AsciiNumberText, DecimalAndHexadecimalForFilesTracesAndMessages) {
  EXPECT_EQ(decimalText(std::uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(decimalText(std::int64_t{-12}), "-12");
  EXPECT_EQ(decimalText(0u), "0");
  EXPECT_EQ(paddedDecimalText(7, 2), "07");
  EXPECT_EQ(paddedDecimalText(2026, 2), "2026");
  EXPECT_EQ(hexDigits(0xABCD, 8), "0000abcd");
  EXPECT_EQ(hexDigits(0xFFFFFFFB, 8), "fffffffb");
  EXPECT_EQ(hexDigits(0x21B8, 0), "21b8");
  // Each byte gives two digits, keeping leading zeros. The separator goes only between bytes, and
  // an empty span gives an empty string.
  const std::uint8_t bytes[] = {0x50, 0x00, 0x04, 0xFF};
  EXPECT_EQ(hexBytes(bytes), "500004ff");
  EXPECT_EQ(hexBytes(bytes, " "), "50 00 04 ff");
  EXPECT_EQ(hexBytes({}, " "), "");
}

TEST(AsciiNumberText, HexadecimalDigitsBackToBytes) {
  struct Case {
    std::string_view digits;
    std::vector<std::uint8_t> bytes;
    std::string problem;
  };
  // Positions count from 1, so in "0x50" the 'x' is character 2. On any problem the bytes stay
  // empty rather than holding a partial decode.
  const Case cases[] = {
      {"5000aBcD", {0x50, 0x00, 0xAB, 0xCD}, ""},
      {"", {}, ""},
      {"500", {}, "3 hexadecimal digits; a byte takes two"},
      {"50 00", {}, "character 3 is not a hexadecimal digit"},
      {"0x50", {}, "character 2 is not a hexadecimal digit"},
      // The first character that is no digit is named, before an odd count.
      {"5g0", {}, "character 2 is not a hexadecimal digit"},
  };
  for (const Case& c : cases) {
    const HexDecoding decoded = decodeHexDigits(c.digits);
    EXPECT_EQ(decoded.bytes, c.bytes) << c.digits;
    EXPECT_EQ(decoded.problem, c.problem) << c.digits;
    EXPECT_EQ(decoded.ok(), c.problem.empty()) << c.digits;
  }
  // Both letter cases are accepted, and a non-digit gives -1.
  EXPECT_EQ(hexDigitValue('F'), 15);
  EXPECT_EQ(hexDigitValue('g'), -1);
}

}  // namespace
}  // namespace trimwerk::settings
