/*
 * Checks how numbers typed with a unit are read from UTF-16 text: whole numbers against a unit
 * string, exact decimals against one unit mark, decimals turned into a field's fixed steps and
 * checked against its bounds, and the strict forms that allow nothing but the number and its unit.
 * Each form has a case struct, a PrintTo that names the case in failure messages, a parameterised
 * test that runs the parser, and one or more tables of cases. The decimal step tests first parse
 * with parseUnitDecimal and then hand that result to decimalSteps and stepsWithin, so they rely on
 * the decimal parser as well.
 */
#include "settings/unit_parsing.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

namespace trimwerk::settings {
namespace {

// One row of parseUnitInteger's table; value is expected even when valid is false, so a refused
// text still fixes what was read, such as 5000 for "5000V".
struct IntegerCase {
  std::u16string_view text;
  std::u16string_view unit;
  bool valid;
  std::int32_t value;
};

// Found by gtest through argument lookup in this namespace; prints text and unit only, enough to
// tell the rows apart in a failure.
void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " unit "
      << ::testing::PrintToString(std::u16string(c.unit));
}

class IntegerParsing : public ::testing::TestWithParam<IntegerCase> {};

// Both fields are checked for every row, so refused inputs pin down the value too: empty and blank
// text give 0.
TEST_P(IntegerParsing, ReadsNumberAndUnit) {
  const IntegerCase& c = GetParam();
  const ParsedInteger parsed = parseUnitInteger(c.text, c.unit);
  EXPECT_EQ(parsed.valid, c.valid);
  EXPECT_EQ(parsed.value, c.value);
}

// Equal to the int32 maximum; rows whose number lies past the range expect the value held there
// rather than wrapped.
constexpr std::int32_t kHeldMax = 2147483647;
constexpr std::int32_t kHeldMin = std::numeric_limits<std::int32_t>::min();

// Blanks and tabs may come before the number and between it and the unit, and anything after the
// unit is ignored. A leading plus and a leading zero before other digits are refused, while "0"
// and "00" are accepted.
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

// An empty unit accepts any rest after the digits. "1e3" reads only 1, because integers take no
// exponent. Units are compared character for character, so "30°" is refused for the unit "°C".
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

// One row of parseUnitDecimal's table: mark is the one character that must follow the number, so
// "2.5A" passes with the mark 'A' just as "2.5Ah" does.
struct DecimalCase {
  std::u16string_view text;
  char16_t mark;
  bool valid;
  // The number exactly: digits without leading zeros, times ten to the exponent.
  bool negative;
  // An empty string stands for zero, yet the exponent still keeps the places typed: "0.000" gives
  // "" and -3, and "007.50" gives "750" and -2.
  std::string_view digits;
  std::int64_t exponent;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " mark " << static_cast<char>(c.mark);
}

class DecimalParsing : public ::testing::TestWithParam<DecimalCase> {};

// The number's parts are checked only for valid rows, so refused rows carry placeholder values.
TEST_P(DecimalParsing, ReadsNumberAndUnitMark) {
  const DecimalCase& c = GetParam();
  const ParsedDecimal parsed = parseUnitDecimal(c.text, c.mark);
  EXPECT_EQ(parsed.valid, c.valid);
  if (c.valid) {
    EXPECT_EQ(parsed.negative, c.negative);
    EXPECT_EQ(parsed.digits, c.digits);
    EXPECT_EQ(parsed.exponent, c.exponent);
  }
}

// The exponent is held at this size, and so is a step count in the steps table below. A negative
// exponent inside the range is kept as computed: "0.00001e-99999999999" has five places, so
// -99999999999 - 5 = -100000000004.
constexpr std::int64_t kHeld = 1'000'000'000'000'000;  // 10^15

// Unlike integers, a decimal may start with '+' and with '.', and may end with '.'. "2.3" gives
// "23" and -1 exactly, with no binary rounding.
INSTANTIATE_TEST_SUITE_P(
    Capacity, DecimalParsing,
    ::testing::Values(DecimalCase{u"2.5", u'A', true, false, "25", -1},
                      DecimalCase{u"2.5Ah", u'A', true, false, "25", -1},
                      DecimalCase{u"2.5 Ah", u'A', true, false, "25", -1},
                      DecimalCase{u"2.5A", u'A', true, false, "25", -1},
                      DecimalCase{u" \t2.5\t Ah", u'A', true, false, "25", -1},
                      DecimalCase{u"2.5 Ah and more", u'A', true, false, "25", -1},
                      DecimalCase{u"2.5xyz", u'A', false, false, "", 0},
                      DecimalCase{u"2,5", u'A', false, false, "", 0},  // the word ",5"
                      DecimalCase{u"abc", u'A', false, false, "", 0},
                      DecimalCase{u"", u'A', false, false, "", 0},
                      DecimalCase{u".", u'A', false, false, "", 0},
                      DecimalCase{u"-", u'A', false, false, "", 0},
                      DecimalCase{u".5", u'A', true, false, "5", -1},
                      DecimalCase{u"5.", u'A', true, false, "5", 0},
                      DecimalCase{u"+2.5", u'A', true, false, "25", -1},
                      DecimalCase{u"-1", u'A', true, true, "1", 0},
                      DecimalCase{u"1.2.3", u'A', false, false, "", 0},
                      // Not exact in binary, but kept as typed.
                      DecimalCase{u"2.3", u'A', true, false, "23", -1},
                      DecimalCase{u"0.7", u'A', true, false, "7", -1},
                      DecimalCase{u"007.50", u'A', true, false, "750", -2},
                      DecimalCase{u"-0", u'A', true, true, "", 0},
                      DecimalCase{u"0.000", u'A', true, false, "", -3}));

// The typed exponent is added to minus the fraction places: "2.5e1Ah" is -1 + 1 = 0, and "0.25e+1"
// is -2 + 1 = -1. An 'e' with no digits after it makes the text a word and refuses it.
INSTANTIATE_TEST_SUITE_P(
    Exponents, DecimalParsing,
    ::testing::Values(DecimalCase{u"1e2", u'A', true, false, "1", 2},
                      DecimalCase{u"2.5e1Ah", u'A', true, false, "25", 0},
                      DecimalCase{u"25E-1", u'A', true, false, "25", -1},
                      DecimalCase{u"0.25e+1", u'A', true, false, "25", -1},
                      DecimalCase{u"1e", u'A', false, false, "", 0},  // no exponent digits: a word
                      DecimalCase{u"1e+", u'A', false, false, "", 0},
                      DecimalCase{u"1eA", u'A', false, false, "", 0},
                      DecimalCase{u"1e50", u'A', true, false, "1", 50},
                      DecimalCase{u"-1e50", u'A', true, true, "1", 50},
                      DecimalCase{u"1e-50", u'A', true, false, "1", -50},
                      DecimalCase{u"1e99999999999999999999", u'A', true, false, "1", kHeld},  // held
                      DecimalCase{u"0.00001e-99999999999", u'A', true, false, "1", -100000000004},
                      DecimalCase{u"0e999999", u'A', true, false, "", 999999}));

// Hex, inf and nan are refused whatever the mark, including ':'.
INSTANTIATE_TEST_SUITE_P(NoOtherNumberForms, DecimalParsing,
                         ::testing::Values(DecimalCase{u"0x1A", u'A', false, false, "", 0},
                                           DecimalCase{u"inf", u'A', false, false, "", 0},
                                           DecimalCase{u"nan", u'A', false, false, "", 0},
                                           DecimalCase{u"infinity", u':', false, false, "", 0}));

// With the mark ':' a blank may still come before it. The same text "3.5:1" is refused when the
// mark is 'A'.
INSTANTIATE_TEST_SUITE_P(GearRatio, DecimalParsing,
                         ::testing::Values(DecimalCase{u"3.5:1", u':', true, false, "35", -1},
                                           DecimalCase{u"3.5 :1", u':', true, false, "35", -1},
                                           DecimalCase{u"3.5:1", u'A', false, false, "", 0},
                                           DecimalCase{u"3.5Ah", u':', false, false, "", 0},
                                           DecimalCase{u"655", u':', true, false, "655", 0},
                                           DecimalCase{u"3.3", u':', true, false, "33", -1}));

// decimals sets the step, 10^-decimals. droppedRest says digits finer than a step were cut off.
// within is the expected answer of stepsWithin for this field's bounds.
struct StepsCase {
  std::u16string_view text;
  int decimals;
  std::int64_t steps;
  bool droppedRest;
  bool within;  // within 0..100.0 (decimals 1) or 0..655.00 (decimals 2)
};

void PrintTo(const StepsCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " in steps of 10^-" << c.decimals;
}

class DecimalStepsOf : public ::testing::TestWithParam<StepsCase> {};

// The typed decimal in the field's steps: exact, truncated toward zero, and the dropped rest
// counted at the bounds.
TEST_P(DecimalStepsOf, TruncatesTheTypedDecimalNotItsFloat) {
  const StepsCase& c = GetParam();
  // Every row must parse, so a refused text fails here and not in the step checks.
  const ParsedDecimal parsed = parseUnitDecimal(c.text, u'A');
  ASSERT_TRUE(parsed.valid);
  const DecimalSteps steps = decimalSteps(parsed, c.decimals);
  EXPECT_EQ(steps.steps, c.steps);
  EXPECT_EQ(steps.droppedRest, c.droppedRest);
  // The bounds in steps: 100.0 at one decimal is 1000, and 655.00 at two decimals is 65500.
  const std::int64_t max = c.decimals == 1 ? 1000 : 65500;
  // A dropped rest counts at the bounds. "100.0000001" truncates to 1000 steps but lies above
  // 100.0, so it is outside; "-0.01" truncates to 0 but lies below 0. "4.105" also drops a rest
  // but stays inside.
  EXPECT_EQ(stepsWithin(steps, 0, max), c.within);
}

// Truncation goes toward zero: "2.35" in tenths is 23 with a rest, and "-0.01" is 0 with a rest.
// "1e50" at two decimals is held at kHeld and is out of bounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalStepsOf,
    ::testing::Values(
        StepsCase{u"2.3", 1, 23, false, true}, StepsCase{u"0.7", 1, 7, false, true},
        StepsCase{u"4.1", 2, 410, false, true}, StepsCase{u"4.105", 2, 410, true, true},
        StepsCase{u"4.35", 2, 435, false, true}, StepsCase{u"2.35", 1, 23, true, true},
        StepsCase{u"0.05", 1, 0, true, true}, StepsCase{u"100", 1, 1000, false, true},
        StepsCase{u"100.0000001", 1, 1000, true, false}, StepsCase{u"100.1", 1, 1001, false, false},
        StepsCase{u"655.00", 2, 65500, false, true}, StepsCase{u"655.001", 2, 65500, true, false},
        StepsCase{u"-0", 1, 0, false, true}, StepsCase{u"-0.01", 1, 0, true, false},
        StepsCase{u"-1", 1, -10, false, false}, StepsCase{u"1e1", 1, 100, false, true},
        StepsCase{u"123e-2", 2, 123, false, true}, StepsCase{u"1e-50", 2, 0, true, true},
        StepsCase{u"1e50", 2, kHeld, false, false},
        StepsCase{u"99999999999999999999", 1, kHeld, false, false}));

// One row for the strict parsers: unit is a whole string here, not a single mark.
struct StrictCase {
  std::u16string_view text;
  std::u16string_view unit;
  bool valid;
};

void PrintTo(const StrictCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::u16string(c.text)) << " unit "
      << ::testing::PrintToString(std::u16string(c.unit));
}

// The two fixtures share StrictCase but run different parsers, so they need their own tables.
class StrictIntegers : public ::testing::TestWithParam<StrictCase> {};
class StrictDecimals : public ::testing::TestWithParam<StrictCase> {};

// The command line's forms: the number, then nothing or only the unit.
TEST_P(StrictIntegers, TakeTheNumberAndAtMostItsUnit) {
  // Only the valid flag is checked; the value read is covered by the tables above.
  EXPECT_EQ(parseStrictInteger(GetParam().text, GetParam().unit).valid, GetParam().valid);
}
TEST_P(StrictDecimals, TakeTheNumberAndAtMostItsUnit) {
  EXPECT_EQ(parseStrictDecimal(GetParam().text, GetParam().unit).valid, GetParam().valid);
}

// No blanks may come before or after, only the unit may follow, and it may come right after the
// number or after one blank or tab. Sign and zero rules match parseUnitInteger: "+6000", "06000"
// and "-0" are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictIntegers,
    ::testing::Values(StrictCase{u"6000", u"mV", true}, StrictCase{u"6000mV", u"mV", true},
                      StrictCase{u"6000 mV", u"mV", true}, StrictCase{u"6000\tmV", u"mV", true},
                      StrictCase{u"6000mVx", u"mV", false}, StrictCase{u"6000 mV ", u"mV", false},
                      StrictCase{u"6000 ", u"mV", false}, StrictCase{u" 6000", u"mV", false},
                      StrictCase{u"6000V", u"mV", false}, StrictCase{u"6000mv", u"mV", false},
                      StrictCase{u"+6000", u"mV", false}, StrictCase{u"06000", u"mV", false},
                      StrictCase{u"-0", u"mV", false}, StrictCase{u"-5", u"mV", true},
                      StrictCase{u"", u"mV", false}, StrictCase{u"mV", u"mV", false},
                      StrictCase{u"14", u"", true}, StrictCase{u"14abc", u"", false},
                      StrictCase{u"14 ", u"", false}, StrictCase{u"1e3", u"", false},
                      StrictCase{u"12\u00B0", u"\u00B0", true},
                      StrictCase{u"90\u00B0C", u"\u00B0C", true},
                      StrictCase{u"90\u00B0", u"\u00B0C", false}));

// The whole unit must match: "3.5:10" and "3.5:" are refused for ":1", and "2.5A" is refused for
// "Ah" although parseUnitDecimal with the mark 'A' takes it. An exponent is allowed, as in "1e2".
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictDecimals,
    ::testing::Values(StrictCase{u"3.5", u":1", true}, StrictCase{u"3.5:1", u":1", true},
                      StrictCase{u"3.50 :1", u":1", true}, StrictCase{u"3.5:10", u":1", false},
                      StrictCase{u"3.5:", u":1", false}, StrictCase{u"3.5x", u":1", false},
                      StrictCase{u" 3.5", u":1", false}, StrictCase{u"3.5 ", u":1", false},
                      StrictCase{u"2.5Ah", u"Ah", true}, StrictCase{u"2.5 Ah", u"Ah", true},
                      StrictCase{u"2.5A", u"Ah", false}, StrictCase{u"2.5Ahx", u"Ah", false},
                      StrictCase{u"2,5", u"Ah", false}, StrictCase{u"1e2", u"Ah", true},
                      StrictCase{u"1e", u"Ah", false}, StrictCase{u".", u"Ah", false},
                      StrictCase{u"", u"Ah", false}));

}  // namespace
}  // namespace trimwerk::settings
