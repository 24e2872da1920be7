// Leaving an edit field: parse, range check per family, store, show. The expected ranges, units
// and texts are typed from the field table, not taken from the editors' rules.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "ui/field_editors.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;
using trimwerk::testing::hexFromBytes;

// Widens each char to one UTF-16 unit, so only ASCII text keeps its meaning.
std::u16string u16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Builds the decimal text of value followed by the unit with no blank, e.g. 5000 and mV give
// 5000mV. The default empty unit gives the bare number, as a user would type it.
std::u16string numberText(std::int64_t value, std::u16string_view unit = {}) {
  return u16(std::to_string(value)) + std::u16string(unit);
}

// Blocks are compared as hex strings, so a failing check prints every byte of both blocks.
std::string hex(const params::EscParameterBlock& block) {
  return hexFromBytes(block.bytes());
}

// One row of the field table for one family: the inclusive range and the unit.
struct RangeRow {
  // The edit control the text is committed to, passed as the first argument of commitFieldText.
  int controlId;
  // Session type code; bits 12..23 are printed as the family.
  std::uint32_t typeCode;
  // The 16-bit word of the block that the field edits.
  params::U16Field word;
  // Inclusive bounds, held signed so that min - 1 and max + 1 can be formed even where min is 0.
  std::int32_t min;
  std::int32_t max;
  std::u16string_view unit;
};

// Names each instance in test output by control id, the family taken from bits 12..23 of the type
// code, and the range.
void PrintTo(const RangeRow& r, std::ostream* os) {
  *os << r.controlId << " family " << ((r.typeCode >> 12) & 0xFFF) << " [" << r.min << ".." << r.max
      << "]";
}

class IntegerFieldRange : public ::testing::TestWithParam<RangeRow> {
 protected:
  // A 92-byte block with every byte set and the field's word in the middle of its range.
  void SetUp() override {
    const RangeRow& r = GetParam();
    // Midpoint of the range, e.g. 5000..8000 gives 6500 and 100..2000 gives 1050. Every row's max
    // fits 16 bits, so the cast loses nothing. Each range spans at least 2, so the midpoint
    // differs from both bounds, and a refused entry that stored nothing is told apart from one
    // that stored a bound.
    before_ = static_cast<std::uint16_t>(r.min + (r.max - r.min) / 2);
    // Every byte is set, so a write that strays outside the field's word changes the hex and fails
    // the block comparison.
    block_ = patternedBlock(92);
    put(block_, r.word, before_);
  }

  // Commits text to a copy of block_ and expects three things: the shown text is value in the
  // field's format, no pole count error is raised, and the block differs from block_ only in the
  // field's word.
  void expectStored(const std::u16string& text, std::int32_t value) {
    const RangeRow& r = GetParam();
    // A copy, so each call within one test starts from the same block.
    params::EscParameterBlock block = block_;
    params::EscParameterBlock expected = block_;
    put(expected, r.word, static_cast<std::uint16_t>(value));
    const FieldCommit commit = commitFieldText(r.controlId, r.typeCode, text, block);
    EXPECT_EQ(commit.textToShow, numberText(value, r.unit)) << ::testing::PrintToString(text);
    EXPECT_FALSE(commit.showPoleCountError);
    EXPECT_EQ(hex(block), hex(expected)) << ::testing::PrintToString(text);
  }

  // A refused entry leaves every byte as SetUp left it, and the field shows the word it held
  // before in the field's format; for BEC voltage that is 6500mV.
  void expectRefused(const std::u16string& text) {
    const RangeRow& r = GetParam();
    params::EscParameterBlock block = block_;
    const FieldCommit commit = commitFieldText(r.controlId, r.typeCode, text, block);
    EXPECT_EQ(commit.textToShow, numberText(before_, r.unit)) << ::testing::PrintToString(text);
    EXPECT_EQ(hex(block), hex(block_)) << ::testing::PrintToString(text);
  }

  std::uint16_t before_ = 0;
  params::EscParameterBlock block_;
};

// The lower bound is typed bare and the upper one with its unit, so both spellings are covered.
// min - 1 may be negative, e.g. -1 for the P part.
TEST_P(IntegerFieldRange, AcceptsBothBoundsAndRefusesBeyond) {
  const RangeRow& r = GetParam();
  expectStored(numberText(r.min), r.min);
  expectStored(numberText(r.max, r.unit), r.max);
  expectRefused(numberText(r.min - 1));
  expectRefused(numberText(r.max + 1, r.unit));
}

TEST_P(IntegerFieldRange, RefusesTextThatIsNoNumberOrHasTheWrongUnit) {
  const RangeRow& r = GetParam();
  // Text holding no number at all.
  expectRefused(u"abc");
  // A leading plus sign is refused even on a value within range.
  expectRefused(u"+" + numberText(r.max));
  // A trailing letter the unit does not have, e.g. 8000x for BEC voltage, is refused; a field
  // without a unit has no such case.
  if (!r.unit.empty())
    expectRefused(numberText(r.max) + u"x");
}

constexpr std::u16string_view kMv = u"mV";
constexpr std::u16string_view kMs = u"ms";

// These three fields keep one range across the three families.
INSTANTIATE_TEST_SUITE_P(
    AllFamilies, IntegerFieldRange,
    ::testing::Values(RangeRow{1006, kOrca60, params::field::becVoltage, 5000, 8000, kMv},
                      RangeRow{1006, kTalon60, params::field::becVoltage, 5000, 8000, kMv},
                      RangeRow{1006, kVesta60, params::field::becVoltage, 5000, 8000, kMv},
                      RangeRow{1016, kOrca60, params::field::pPart, 0, 10, u""},
                      RangeRow{1016, kTalon60, params::field::pPart, 0, 10, u""},
                      RangeRow{1016, kVesta60, params::field::pPart, 0, 10, u""},
                      RangeRow{1024, kOrca60, params::field::fixTiming, 0, 30, u"\u00B0"},
                      RangeRow{1024, kTalon60, params::field::fixTiming, 0, 30, u"\u00B0"},
                      RangeRow{1024, kVesta60, params::field::fixTiming, 0, 30, u"\u00B0"}));

// The three times run up to 60000 ms on Talon and Vesta but stop at 25000 or 2000 ms on ORCA.
INSTANTIATE_TEST_SUITE_P(
    OrcaHasShorterTimes, IntegerFieldRange,
    ::testing::Values(RangeRow{1015, kOrca60, params::field::spoolUpTime, 4000, 25000, kMs},
                      RangeRow{1015, kTalon60, params::field::spoolUpTime, 4000, 60000, kMs},
                      RangeRow{1015, kVesta60, params::field::spoolUpTime, 4000, 60000, kMs},
                      RangeRow{1026, kOrca60, params::field::slewRatePos, 100, 2000, kMs},
                      RangeRow{1026, kTalon60, params::field::slewRatePos, 100, 60000, kMs},
                      RangeRow{1026, kVesta60, params::field::slewRatePos, 100, 60000, kMs},
                      RangeRow{1027, kOrca60, params::field::slewRateNeg, 100, 2000, kMs},
                      RangeRow{1027, kTalon60, params::field::slewRateNeg, 100, 60000, kMs},
                      RangeRow{1027, kVesta60, params::field::slewRateNeg, 100, 60000, kMs}));

// Only Talon and Vesta appear here, where control 1017 is the Ri compensation in mOhm.
INSTANTIATE_TEST_SUITE_P(
    RiCompensation, IntegerFieldRange,
    ::testing::Values(RangeRow{1017, kTalon60, params::field::iPartRiComp, 0, 1000, u"mOhm"},
                      RangeRow{1017, kVesta60, params::field::iPartRiComp, 0, 1000, u"mOhm"}));

// Warning limits are tested on 92-byte blocks, which SetUp always builds. The two rows with
// 0xC8000 differ only in the low 12 bits of the type code, and their maximum motor current is
// twice those bits: 4095 gives 8190 and 1 gives 2.
INSTANTIATE_TEST_SUITE_P(
    TalonWarningLimits, IntegerFieldRange,
    ::testing::Values(RangeRow{1028, kTalon60, params::field::packCutoff, 10000, 63000, kMv},
                      RangeRow{1030, kTalon60, params::field::maxMotorCurrent, 0, 120, u"A"},
                      RangeRow{1030, 0xC8000 | 4095, params::field::maxMotorCurrent, 0, 8190, u"A"},
                      RangeRow{1030, 0xC8000 | 1, params::field::maxMotorCurrent, 0, 2, u"A"},
                      RangeRow{1031, kTalon60, params::field::maxBecCurrent, 0, 30000, u"mA"},
                      RangeRow{1032, kTalon60, params::field::maxFetTemp, 0, 100, u"\u00B0C"},
                      RangeRow{1033, kTalon60, params::field::maxBecTemp, 0, 100, u"\u00B0C"}));

// Single cases: a text, the word before, and what the field shows and stores.
struct CommitCase {
  int controlId;
  std::uint32_t typeCode;
  params::U16Field word;
  // The word put into the block before the commit; a refused entry shows this word again.
  std::uint16_t before;
  std::u16string_view text;
  std::optional<std::u16string_view> shown;  // nullopt: the field keeps its text
  std::optional<std::uint16_t> stored;       // nullopt: the block stays as it was
};

void PrintTo(const CommitCase& c, std::ostream* os) {
  *os << c.controlId << " family " << ((c.typeCode >> 12) & 0xFFF) << " text "
      << ::testing::PrintToString(std::u16string(c.text));
}

// Each case starts from a patterned 92-byte block holding before in the field's word.
class FieldCommitCases : public ::testing::TestWithParam<CommitCase> {};

TEST_P(FieldCommitCases, ShowsAndStores) {
  const CommitCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(92);
  put(block, c.word, c.before);
  params::EscParameterBlock expected = block;
  // Without stored, expected equals the starting block, so any write at all fails the case.
  if (c.stored)
    put(expected, c.word, *c.stored);

  const FieldCommit commit = commitFieldText(c.controlId, c.typeCode, c.text, block);

  // A shown of nullopt expects commitFieldText to return no text, so the control keeps what was
  // typed.
  if (c.shown)
    EXPECT_EQ(commit.textToShow, std::u16string(*c.shown));
  else
    EXPECT_EQ(commit.textToShow, std::nullopt);
  EXPECT_FALSE(commit.showPoleCountError);
  EXPECT_EQ(hex(block), hex(expected));
}

// A blank between number and unit and a leading blank are taken, and letters after the unit are
// not checked (6000mVolt). The unit's case matters (MV, ma). A leading zero, empty text and a
// number past the 32-bit signed range are refused. The degree sign may be left out, and -1 is
// refused like any number below the range.
INSTANTIATE_TEST_SUITE_P(
    IntegerEdgeCases, FieldCommitCases,
    ::testing::Values(
        CommitCase{1006, kTalon60, params::field::becVoltage, 5600, u"6000 mV", u"6000mV", 6000},
        CommitCase{1006, kOrca60, params::field::becVoltage, 5600, u" 6000mVolt", u"6000mV", 6000},
        CommitCase{1006, kVesta60, params::field::becVoltage, 5600, u"6000 MV", u"5600mV", {}},
        CommitCase{1006, kTalon60, params::field::becVoltage, 5600, u"06000", u"5600mV", {}},
        CommitCase{1006, kTalon60, params::field::becVoltage, 5600, u"", u"5600mV", {}},
        CommitCase{1006, kTalon60, params::field::becVoltage, 5600, u"2200000000", u"5600mV", {}},
        CommitCase{1031, kTalon60, params::field::maxBecCurrent, 500, u"30000mA", u"30000mA",
                   30000},
        CommitCase{1031, kTalon60, params::field::maxBecCurrent, 500, u"30000 ma", u"500mA", {}},
        CommitCase{1024, kOrca60, params::field::fixTiming, 5, u"30\u00B0", u"30\u00B0", 30},
        CommitCase{1024, kOrca60, params::field::fixTiming, 5, u"30", u"30\u00B0", 30},
        CommitCase{1024, kOrca60, params::field::fixTiming, 5, u"31", u"5\u00B0", {}},
        CommitCase{1030, kTalon60, params::field::maxMotorCurrent, 40, u"120A", u"120A", 120},
        CommitCase{1030, kTalon60, params::field::maxMotorCurrent, 40, u"121", u"40A", {}},
        CommitCase{1030, kTalon60, params::field::maxMotorCurrent, 40, u"-1", u"40A", {}}));

// The editors read 31 units, as a 32-unit buffer with its terminator holds them.
TEST(FieldCommit, ReadsOnlyTheFirst31Units) {
  params::EscParameterBlock block = patternedBlock(92);
  put(block, params::field::becVoltage, 5600);
  // 36 blanks and a number: the cut text holds no number.
  const FieldCommit late =
      commitFieldText(1006, kTalon60, std::u16string(36, u' ') + u"6000", block);
  // The first 31 units are all blanks, so no number is read and the word keeps 5600.
  EXPECT_EQ(late.textToShow, u"5600mV");
  EXPECT_EQ(block.get(params::field::becVoltage), 5600);
  // A wrong unit at unit 32 is never read.
  const FieldCommit early =
      commitFieldText(1006, kTalon60, u"6000" + std::u16string(27, u' ') + u"xx", block);
  // 6000 and 27 blanks fill units 1..31, so the xx at units 32 and 33 is cut off and 6000 is
  // stored.
  EXPECT_EQ(early.textToShow, u"6000mV");
  EXPECT_EQ(block.get(params::field::becVoltage), 6000);
}

// Capacity is stored in tenths of an Ah: 2.3 gives 23, and 100 gives 1000, the largest value
// taken, so 100.1 is refused. Zero shows 0.0Ah = Aus. An exponent is read (1e1 shows 10.0Ah and
// stores 100), and a blank before Ah is taken. Other trailing letters, negative numbers and 1e50
// are refused and show the old word, 77 as 7.7Ah.
INSTANTIATE_TEST_SUITE_P(
    Capacity, FieldCommitCases,
    ::testing::Values(
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"0", u"0.0Ah = Aus", 0},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"100", u"100.0Ah", 1000},
        CommitCase{1013, kVesta60, params::field::capacityLimit, 77, u"100", u"100.0Ah", 1000},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"100.1", u"7.7Ah", {}},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"2.3", u"2.3Ah", 23},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"0.7", u"0.7Ah", 7},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"0.5", u"0.5Ah", 5},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"2.5Ah", u"2.5Ah", 25},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"2.5 Ah", u"2.5Ah", 25},
        CommitCase{1013, kVesta60, params::field::capacityLimit, 77, u"1e1", u"10.0Ah", 100},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"2.5xyz", u"7.7Ah", {}},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"-1", u"7.7Ah", {}},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 77, u"1e50", u"7.7Ah", {}},
        CommitCase{1013, kTalon60, params::field::capacityLimit, 0, u"abc", u"0.0Ah = Aus", {}},
        // The warning group's capacity: a digit edit, but a pasted decimal is read as well.
        CommitCase{1029, kTalon60, params::field::capacityWarning, 30, u"2.5", u"2.5Ah", 25},
        CommitCase{1029, kTalon60, params::field::capacityWarning, 30, u"0", u"0.0Ah = Aus", 0},
        CommitCase{1029, kTalon60, params::field::capacityWarning, 30, u"100", u"100.0Ah", 1000},
        CommitCase{1029, kTalon60, params::field::capacityWarning, 30, u"101", u"3.0Ah", {}}));

// The ratio is stored in hundredths and shown with two decimals and :1; 655 gives 65500, the
// largest value taken, so 655.01 is refused. 3.3, 4.1 and 4.35 have no exact binary form, yet they
// store 330, 410 and 435. 4.105 stores 410, so a third decimal of 5 does not round up. The number
// may be followed by :1, with or without a blank, but Ah is refused.
INSTANTIATE_TEST_SUITE_P(
    GearRatio, FieldCommitCases,
    ::testing::Values(
        CommitCase{1021, kTalon60, params::field::gearRatio, 350, u"655", u"655.00:1", 65500},
        CommitCase{1021, kTalon60, params::field::gearRatio, 350, u"655.01", u"3.50:1", {}},
        CommitCase{1021, kVesta60, params::field::gearRatio, 350, u"0", u"0.00:1", 0},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"3.5:1", u"3.50:1", 350},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"3.5 :1", u"3.50:1", 350},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"3.3", u"3.30:1", 330},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"4.1", u"4.10:1", 410},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"4.35", u"4.35:1", 435},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"4.105", u"4.10:1", 410},
        CommitCase{1029, kTalon60, params::field::capacityWarning, 30, u"2.3", u"2.3Ah", 23},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"3.75", u"3.75:1", 375},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"0.05", u"0.05:1", 5},
        CommitCase{1021, kTalon60, params::field::gearRatio, 100, u"3.5Ah", u"1.00:1", {}}));

// A family the field does not serve: nothing is stored. Where the shown text is not fixed, the
// field shows the block's word in its format.
INSTANTIATE_TEST_SUITE_P(
    UnservedFamily, FieldCommitCases,
    ::testing::Values(
        CommitCase{1006, kNoSession, params::field::becVoltage, 5600, u"6000", u"5600mV", {}},
        CommitCase{1006, kUnknownFamily60, params::field::becVoltage, 5600, u"6000", u"5600mV", {}},
        CommitCase{1015, kNoSession, params::field::spoolUpTime, 9000, u"5000", u"9000ms", {}},
        CommitCase{1016, kUnknownFamily60, params::field::pPart, 4, u"5", u"4", {}},
        CommitCase{1024, kNoSession, params::field::fixTiming, 5, u"7", u"5\u00B0", {}},
        CommitCase{1027, kNoSession, params::field::slewRateNeg, 200, u"300", u"200ms", {}},
        // The cut-off shows the parsed number; text that is no number shows as -1 does in %u.
        CommitCase{1011, kNoSession, params::field::cutoffLiPo, 3000, u"1500", u"1500mV", {}},
        CommitCase{1011, kNoSession, params::field::cutoffLiPo, 3000, u"abc", u"4294967295mV", {}},
        CommitCase{
            1011, kNoSession, params::field::cutoffLiPo, 3000, u"1500V", u"4294967295mV", {}},
        CommitCase{
            1011, kUnknownFamily60, params::field::cutoffLiPo, 3000, u"-5", u"4294967291mV", {}},
        // The I part keeps the typed text.
        CommitCase{1017, kNoSession, params::field::iPartRiComp, 4, u"xyz", std::nullopt, {}},
        // Capacity and gear ratio: a fixed text for no number, else the block's word.
        CommitCase{1013, kOrca60, params::field::capacityLimit, 128, u"abc", u"0.0Ah = Aus", {}},
        CommitCase{1013, kOrca60, params::field::capacityLimit, 128, u"2.5", u"12.8Ah", {}},
        CommitCase{1021, kOrca60, params::field::gearRatio, 100, u"abc", u"0.00:1", {}},
        CommitCase{1021, kOrca60, params::field::gearRatio, 100, u"3.5", u"1.00:1", {}},
        CommitCase{1029, kVesta60, params::field::capacityWarning, 30, u"abc", u"0.0Ah = Aus", {}},
        CommitCase{1029, kVesta60, params::field::capacityWarning, 30, u"2", u"3.0Ah", {}},
        CommitCase{1028, kOrca60, params::field::packCutoff, 20000, u"30000", u"20000mV", {}},
        CommitCase{1030, kVesta60, params::field::maxMotorCurrent, 50, u"10", u"50A", {}},
        CommitCase{1033, kNoSession, params::field::maxBecTemp, 80, u"90", u"80\u00B0C", {}}));

// An 80-byte block has its checksum at 76..79 and ends at 79: the warning limits would be lost or
// overwritten, so their editors store nothing there and show that no limit is held.
TEST(WarningLimitFields, RefuseToStoreIntoAnEightyByteBlock) {
  // Texts to commit on Talon to each warning-limit control, and what each field shows when an
  // 80-byte block refuses the entry.
  struct Case {
    int controlId;
    std::u16string_view text;
    std::u16string_view shown;
  };
  // Each shown text is a zero in that field's format, 0.0Ah = Aus for the capacity, whatever the
  // 80-byte block holds at those offsets.
  const Case cases[] = {
      {1028, u"20000", u"0mV"}, {1029, u"2", u"0.0Ah = Aus"}, {1030, u"10", u"0A"},
      {1031, u"1000", u"0mA"},  {1032, u"80", u"0\u00B0C"},   {1033, u"80", u"0\u00B0C"},
  };
  for (const Case& c : cases) {
    // Only 80 bytes, so the warning limits have no place of their own.
    params::EscParameterBlock block = patternedBlock(80);
    const params::EscParameterBlock before = block;
    const FieldCommit commit = commitFieldText(c.controlId, kTalon60, c.text, block);
    EXPECT_EQ(commit.textToShow, std::u16string(c.shown)) << c.controlId;
    EXPECT_EQ(hex(block), hex(before)) << c.controlId;

    // The same entry is taken once the block has the 92-byte form.
    params::EscParameterBlock extended = patternedBlock(92);
    const params::EscParameterBlock extendedBefore = extended;
    commitFieldText(c.controlId, kTalon60, c.text, extended);
    // Only asks that some byte changed, not which one.
    EXPECT_NE(hex(extended), hex(extendedBefore)) << c.controlId;
  }
}

TEST(FieldCommit, IdsWithoutAnEditorChangeNothing) {
  // 1007, 1010 and 1020 are ids written as a check box, a list and the pole count's up-down; none
  // of the six takes text.
  for (int id : {1007, 1010, 1020, 1034, 200, 0}) {
    params::EscParameterBlock block = patternedBlock(92);
    const params::EscParameterBlock before = block;
    const FieldCommit commit = commitFieldText(id, kTalon60, u"10", block);
    // No text is returned, so the control keeps what was typed.
    EXPECT_EQ(commit.textToShow, std::nullopt) << id;
    EXPECT_EQ(hex(block), hex(before)) << id;
  }
}

}  // namespace
}  // namespace trimwerk::ui
