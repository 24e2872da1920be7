#include "settings/number_text.h"

#include <gtest/gtest.h>

namespace trimwerk::settings {
namespace {

TEST(DisplayFormat, UnsignedWithUnit) {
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
  const WordCase cases[] = {{5, u"0.05:1"},   {1005, u"10.05:1"},   {350, u"3.50:1"},
                            {0, u"0.00:1"},   {100, u"1.00:1"},     {375, u"3.75:1"},
                            {329, u"3.29:1"}, {65500, u"655.00:1"}, {65535, u"655.35:1"}};
  for (const WordCase& c : cases)
    EXPECT_EQ(formatGearRatio(c.word), c.text) << c.word;
}

TEST(DisplayFormat, CapacityInTenths) {
  const WordCase cases[] = {{22, u"2.2Ah"}, {1000, u"100.0Ah"}, {128, u"12.8Ah"},
                            {5, u"0.5Ah"},  {1, u"0.1Ah"},      {65535, u"6553.5Ah"}};
  for (const WordCase& c : cases) {
    EXPECT_EQ(formatCapacity(c.word, true), c.text) << c.word;
    EXPECT_EQ(formatCapacity(c.word, false), c.text) << c.word;
  }
  EXPECT_EQ(formatCapacity(0, true), u"0.0Ah = Aus");
  EXPECT_EQ(formatCapacity(0, false), u"0.0Ah");
}

}  // namespace
}  // namespace trimwerk::settings
