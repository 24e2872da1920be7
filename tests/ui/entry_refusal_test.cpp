// Leaving a field tells whether the typed value was taken and, when it was not, why: the commit's
// own check is what the status bar reports, so the hint and the block can never disagree. The
// expected ranges and texts are typed from the field table and the string table.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "link/program_state.h"
#include "ui/field_editors.h"
#include "ui/setting_hints.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;
using settings::SetOutcome;

struct RefusalCase {
  const char* name;
  int controlId;
  std::uint32_t typeCode;
  params::U16Field word;
  std::uint16_t before;
  std::u16string text;
  SetOutcome reason;
  std::u16string_view range;  // as the commit gives it
  std::u16string_view hint;   // in English
  bool poleCountBox = false;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EntryRefusal, TheCommitSaysWhyAndTheHintSaysTheSame) {
  const RefusalCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(92);
  put(block, c.word, c.before);
  const params::EscParameterBlock before = block;

  const FieldCommit commit = commitFieldText(c.controlId, c.typeCode, c.text, block);

  EXPECT_EQ(commit.showPoleCountError, c.poleCountBox);
  ASSERT_TRUE(commit.refusal.has_value());
  EXPECT_FALSE(commit.taken);
  EXPECT_EQ(commit.refusal->reason, c.reason);
  EXPECT_EQ(commit.refusal->range, c.range);
  EXPECT_TRUE(params::sameBlockBytes(block, before)) << "a refused value changes nothing";
  ASSERT_TRUE(commit.textToShow.has_value());
  EXPECT_EQ(
      refusalText(*commit.refusal, *commit.textToShow, res::StringTable(res::Language::English)),
      c.hint);
}

constexpr std::u16string_view kBecHint = u"BEC voltage: 5000 to 8000 mV allowed; kept 5600mV";

INSTANTIATE_TEST_SUITE_P(
    Refused, EntryRefusal,
    ::testing::Values(
        RefusalCase{"BecAboveItsRange", 1006, kTalon60, params::field::becVoltage, 5600, u"9000",
                    SetOutcome::OutOfRange, u"5000..8000 mV", kBecHint},
        RefusalCase{"BecBelowItsRange", 1006, kOrca60, params::field::becVoltage, 5600, u"4999mV",
                    SetOutcome::OutOfRange, u"5000..8000 mV", kBecHint},
        RefusalCase{"BecNotANumber", 1006, kVesta60, params::field::becVoltage, 5600, u"abc",
                    SetOutcome::NotAValue, u"5000..8000 mV", kBecHint},
        RefusalCase{"BecWithAnotherUnit", 1006, kTalon60, params::field::becVoltage, 5600, u"6000V",
                    SetOutcome::NotAValue, u"5000..8000 mV", kBecHint},
        // Only the first 31 units are read: a number further on is no number typed.
        RefusalCase{"BecNumberBeyondWhatIsRead", 1006, kTalon60, params::field::becVoltage, 5600,
                    std::u16string(36, u' ') + u"6000", SetOutcome::NotAValue, u"5000..8000 mV",
                    kBecHint},
        RefusalCase{"GearRatioAboveItsRange", 1021, kTalon60, params::field::gearRatio, 350,
                    u"655.01", SetOutcome::OutOfRange, u"0.00..655.00:1",
                    u"Gear ratio: 0.00 to 655.00:1 allowed; kept 3.50:1"},
        RefusalCase{"CapacityAboveItsRange", 1013, kVesta60, params::field::capacityLimit, 77,
                    u"100.1", SetOutcome::OutOfRange, u"0.0..100.0 Ah",
                    u"Capacity limit: 0.0 to 100.0 Ah allowed; kept 7.7Ah"},
        RefusalCase{"FixTimingAboveItsRange", 1024, kOrca60, params::field::fixTiming, 5, u"31",
                    SetOutcome::OutOfRange, u"0..30\u00B0",
                    u"Fix timing: 0 to 30\u00B0 allowed; kept 5\u00B0"},
        // The pole count: odd where only even counts are allowed, beyond 32, or no number. Its
        // own box tells the user; the commit knows why all the same.
        RefusalCase{"PoleCountOdd", 1019, kTalon60, params::field::poleCount, 14, u"7",
                    SetOutcome::NotEven, u"2, 4 \u2026 32",
                    u"Pole count: 2, 4 \u2026 32 allowed; kept 14", true},
        RefusalCase{"PoleCountAboveItsRange", 1019, kVesta60, params::field::poleCount, 14, u"34",
                    SetOutcome::OutOfRange, u"2, 4 \u2026 32",
                    u"Pole count: 2, 4 \u2026 32 allowed; kept 14", true},
        RefusalCase{"PoleCountNotANumber", 1019, kTalon60, params::field::poleCount, 14, u"x",
                    SetOutcome::NotAValue, u"2, 4 \u2026 32",
                    u"Pole count: 2, 4 \u2026 32 allowed; kept 14", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryRefusal, IsToldInTheUsersLanguage) {
  params::EscParameterBlock block = patternedBlock(92);
  put(block, params::field::becVoltage, 5600);
  const FieldCommit commit = commitFieldText(1006, kTalon60, u"9000", block);
  ASSERT_TRUE(commit.refusal && commit.textToShow);
  EXPECT_EQ(
      refusalText(*commit.refusal, *commit.textToShow, res::StringTable(res::Language::German)),
      u"BEC-Spannung: 5000 bis 8000 mV erlaubt; 5600mV behalten");
}

// Cases with nothing to tell: a value taken (also one equal to the value held, and one whose
// text goes on beyond what is read), nothing typed, and fields whose family or block form does
// not hold the setting (their text is not checked against any range).
struct QuietCase {
  const char* name;
  int controlId;
  std::uint32_t typeCode;
  std::uint16_t blockLength;
  params::U16Field word;
  std::uint16_t before;
  std::u16string text;
  bool taken;
  std::optional<std::uint16_t> stored;  // the word taken; nullopt: the block stays as it was
};

void PrintTo(const QuietCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryWithoutHint : public ::testing::TestWithParam<QuietCase> {};

TEST_P(EntryWithoutHint, GivesNoRefusal) {
  const QuietCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(c.blockLength);
  put(block, c.word, c.before);
  params::EscParameterBlock expected = block;
  if (c.stored)
    put(expected, c.word, *c.stored);

  const FieldCommit commit = commitFieldText(c.controlId, c.typeCode, c.text, block);

  EXPECT_EQ(commit.refusal.has_value(), false);
  EXPECT_EQ(commit.taken, c.taken);
  EXPECT_FALSE(commit.showPoleCountError);
  EXPECT_TRUE(params::sameBlockBytes(block, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Quiet, EntryWithoutHint,
    ::testing::Values(
        QuietCase{"BecTaken", 1006, kTalon60, 92, params::field::becVoltage, 5600, u"6000", true,
                  6000},
        QuietCase{"BecEqualToTheValueHeld", 1006, kTalon60, 92, params::field::becVoltage, 5600,
                  u"5600", true, 5600},
        QuietCase{"BecWithTextBeyondWhatIsRead", 1006, kTalon60, 92, params::field::becVoltage,
                  5600, u"5600" + std::u16string(27, u' ') + u"xx", true, 5600},
        QuietCase{"PoleCountTaken", 1019, kTalon60, 92, params::field::poleCount, 14, u"8", true,
                  8},
        QuietCase{"NothingTyped", 1006, kTalon60, 92, params::field::becVoltage, 5600, u"", false,
                  std::nullopt},
        QuietCase{"PoleCountOfAnOrca", 1019, kOrca60, 92, params::field::poleCount, 14, u"7", false,
                  std::nullopt},
        QuietCase{"NoSession", 1006, kNoSession, 92, params::field::becVoltage, 5600, u"9000",
                  false, std::nullopt},
        // The battery cut-off's word lies beyond an 80-byte block; any word of it will do.
        QuietCase{"WarningLimitOfAnEightyByteBlock", 1028, kTalon60, 80, params::field::becVoltage,
                  5600, u"99999", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::ui
