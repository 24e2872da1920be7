#include "settings/unit_parsing.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

namespace trimwerk::settings {
namespace {

struct IntegerCase {
  std::u16string_view text;
  std::u16string_view unit;
  bool valid;
  std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " unit "
      << ::testing::PrintToString(std::u16string(c.unit));
}

class IntegerParsing : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerParsing, ReadsNumberAndUnit) {
  const IntegerCase& c = GetParam();
  const ParsedInteger parsed = parseUnitInteger(c.text, c.unit);
  EXPECT_EQ(parsed.valid, c.valid);
  EXPECT_EQ(parsed.value, c.value);
}

constexpr std::int32_t kHeldMax = 2147483647;
constexpr std::int32_t kHeldMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    UnitMilliVolt, IntegerParsing,
    ::testing::Values(
        IntegerCase{u"5000", u"mV", true, 5000}, IntegerCase{u"5000mV", u"mV", true, 5000},
        IntegerCase{u" 5000 mV", u"mV", true, 5000}, IntegerCase{u"\t5000\tmV", u"mV", true, 5000},
        IntegerCase{u"5000mVolt", u"mV", true, 5000},  // behind the unit: unread
        IntegerCase{u"5000 mV 12", u"mV", true, 5000}, IntegerCase{u"5000V", u"mV", false, 5000},
        IntegerCase{u"5000mv", u"mV", false, 5000},  // case matters
        IntegerCase{u"6000 MV", u"mV", false, 6000}, IntegerCase{u"+5000", u"mV", false, 5000},
        IntegerCase{u"05000", u"mV", false, 5000}, IntegerCase{u"", u"mV", false, 0},
        IntegerCase{u"   ", u"mV", false, 0}, IntegerCase{u"mV", u"mV", false, 0},
        IntegerCase{u"0", u"mV", true, 0}, IntegerCase{u"00", u"mV", true, 0},
        IntegerCase{u"-5", u"mV", true, -5}, IntegerCase{u"-0", u"mV", false, 0},
        IntegerCase{u"- 5", u"mV", false, 0},  // the sign must touch the digits
        IntegerCase{u"2147483647", u"mV", true, kHeldMax},
        IntegerCase{u"2200000000", u"mV", true, kHeldMax},   // held, starts with 2
        IntegerCase{u"3000000000", u"mV", false, kHeldMax},  // held, but 3 != 2
        IntegerCase{u"99999999999999999999", u"mV", false, kHeldMax},
        IntegerCase{u"-2147483648", u"mV", true, kHeldMin},
        IntegerCase{u"-3000000000", u"mV", true, kHeldMin},
        // White space other than blanks and tabs is skipped by the conversion but
        // then stands where the number should begin.
        IntegerCase{u"\n5000", u"mV", false, 5000},
        IntegerCase{u"\u0665", u"mV", false, 0}));  // no digits but 0..9

INSTANTIATE_TEST_SUITE_P(
    OtherUnits, IntegerParsing,
    ::testing::Values(IntegerCase{u"5abc", u"", true, 5},  // no unit: any rest is accepted
                      IntegerCase{u"5abc", u"mV", false, 5}, IntegerCase{u"abc", u"", false, 0},
                      IntegerCase{u"1e3", u"", true, 1},
                      IntegerCase{u"30\u00B0", u"\u00B0", true, 30},
                      IntegerCase{u"30 \u00B0C", u"\u00B0C", true, 30},
                      IntegerCase{u"30\u00B0", u"\u00B0C", false, 30},
                      IntegerCase{u"1000mOhm", u"mOhm", true, 1000},
                      IntegerCase{u"30000 ma", u"mA", false, 30000},
                      IntegerCase{u"120A", u"A", true, 120}));

struct DecimalCase {
  std::u16string_view text;
  char16_t mark;
  bool valid;
  float value;  // compared exactly: the nearest float to the typed number
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " mark " << static_cast<char>(c.mark);
}

class DecimalParsing : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalParsing, ReadsNumberAndUnitMark) {
  const DecimalCase& c = GetParam();
  const ParsedDecimal parsed = parseUnitDecimal(c.text, c.mark);
  EXPECT_EQ(parsed.valid, c.valid);
  if (c.valid) {
    EXPECT_EQ(parsed.value, c.value);
  }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Capacity, DecimalParsing,
    ::testing::Values(DecimalCase{u"2.5", u'A', true, 2.5f},
                      DecimalCase{u"2.5Ah", u'A', true, 2.5f},
                      DecimalCase{u"2.5 Ah", u'A', true, 2.5f},
                      DecimalCase{u"2.5A", u'A', true, 2.5f},
                      DecimalCase{u" \t2.5\t Ah", u'A', true, 2.5f},
                      DecimalCase{u"2.5 Ah and more", u'A', true, 2.5f},
                      DecimalCase{u"2.5xyz", u'A', false, 0.0f},
                      DecimalCase{u"2,5", u'A', false, 0.0f},  // the word ",5"
                      DecimalCase{u"abc", u'A', false, 0.0f}, DecimalCase{u"", u'A', false, 0.0f},
                      DecimalCase{u".", u'A', false, 0.0f}, DecimalCase{u"-", u'A', false, 0.0f},
                      DecimalCase{u".5", u'A', true, 0.5f}, DecimalCase{u"5.", u'A', true, 5.0f},
                      DecimalCase{u"+2.5", u'A', true, 2.5f}, DecimalCase{u"-1", u'A', true, -1.0f},
                      DecimalCase{u"1.2.3", u'A', false, 0.0f},
                      DecimalCase{u"2.3", u'A', true, 2.3f},  // 2.29999995...
                      DecimalCase{u"0.7", u'A', true, 0.7f}));

INSTANTIATE_TEST_SUITE_P(
    Exponents, DecimalParsing,
    ::testing::Values(
        DecimalCase{u"1e2", u'A', true, 100.0f}, DecimalCase{u"2.5e1Ah", u'A', true, 25.0f},
        DecimalCase{u"25E-1", u'A', true, 2.5f}, DecimalCase{u"0.25e+1", u'A', true, 2.5f},
        DecimalCase{u"1e", u'A', false, 0.0f},  // no exponent digits: 'e' is a word
        DecimalCase{u"1e+", u'A', false, 0.0f}, DecimalCase{u"1eA", u'A', false, 0.0f},
        DecimalCase{u"1e50", u'A', true, kInfinity},  // beyond float: infinite
        DecimalCase{u"-1e50", u'A', true, -kInfinity},
        DecimalCase{u"1e-50", u'A', true, 0.0f},  // below float: zero
        DecimalCase{u"1e99999999999999999999", u'A', true, kInfinity},
        DecimalCase{u"0.00001e-99999999999", u'A', true, 0.0f},
        DecimalCase{u"0e999999", u'A', true, 0.0f}));

INSTANTIATE_TEST_SUITE_P(NoOtherNumberForms, DecimalParsing,
                         ::testing::Values(DecimalCase{u"0x1A", u'A', false, 0.0f},
                                           DecimalCase{u"inf", u'A', false, 0.0f},
                                           DecimalCase{u"nan", u'A', false, 0.0f},
                                           DecimalCase{u"infinity", u':', false, 0.0f}));

INSTANTIATE_TEST_SUITE_P(GearRatio, DecimalParsing,
                         ::testing::Values(DecimalCase{u"3.5:1", u':', true, 3.5f},
                                           DecimalCase{u"3.5 :1", u':', true, 3.5f},
                                           DecimalCase{u"3.5:1", u'A', false, 0.0f},
                                           DecimalCase{u"3.5Ah", u':', false, 0.0f},
                                           DecimalCase{u"655", u':', true, 655.0f},
                                           DecimalCase{u"3.3", u':', true, 3.3f}));

TEST(DecimalParsing, KeepsTheFloatNotTheTypedDecimal) {
  // The stored tenths come from this value; 2.3 is not exact in a float.
  const ParsedDecimal parsed = parseUnitDecimal(u"2.3", u'A');
  ASSERT_TRUE(parsed.valid);
  EXPECT_LT(static_cast<double>(parsed.value), 2.3);
  EXPECT_EQ(static_cast<double>(parsed.value), 2.2999999523162842);
}

}  // namespace
}  // namespace trimwerk::settings
