// The editors with rules of their own: the cut-off that follows the battery type, ORCA's I part,
// and the pole count with its error box.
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

// Blocks are compared as hex so a failure prints every byte.
std::string hex(const params::EscParameterBlock& block) {
  return hexFromBytes(block.bytes());
}

// --- Cut-off per cell (1011) ---

std::u16string millivolts(std::uint16_t value) {
  // Formats a cut-off word as the cut-off field shows it, e.g. 3000 gives 3000mV.
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end()) + u"mV";
}

struct CutoffCase {
  std::uint32_t batteryBits;  // flags bits 2..3
  params::U16Field word;
  std::uint16_t min;
  std::uint16_t max;
  // Texts for the two bounds, which are stored, and for one past each bound, which are refused.
  std::u16string_view minText, maxText, belowText, aboveText;
};

// A type code and a case, combined so that every case runs for every family.
class CutoffByBatteryType : public ::testing::TestWithParam<std::tuple<std::uint32_t, CutoffCase>> {
};

TEST_P(CutoffByBatteryType, EditsTheWordOfTheBatteryBits) {
  const auto& [typeCode, c] = GetParam();
  params::EscParameterBlock block = patternedBlock(80);
  // The case's battery bits are ORed into bits 2..3 on top of a fixed flag pattern.
  put(block, params::field::flags, 0xFFFF9810u | (c.batteryBits << 2));
  // Three distinct cut-off words, so a value stored into another battery type's word shows in the
  // hex.
  put(block, params::field::cutoffNiMh, 1000);
  put(block, params::field::cutoffLiPo, 3000);
  put(block, params::field::cutoffLiFePo, 2300);
  const std::uint16_t before = block.get(c.word);

  struct Entry {
    std::u16string_view text;
    std::optional<std::uint16_t> stored;
  };
  // Both bounds are stored; one past either bound stores nothing, and the field shows the word
  // before, e.g. LiPo 2699 shows 3000mV.
  for (const Entry& e : {Entry{c.minText, c.min}, Entry{c.maxText, c.max},
                         Entry{c.belowText, std::nullopt}, Entry{c.aboveText, std::nullopt}}) {
    params::EscParameterBlock edited = block;
    params::EscParameterBlock expected = block;
    put(expected, c.word, e.stored.value_or(before));
    const FieldCommit commit = commitFieldText(1011, typeCode, e.text, edited);
    EXPECT_EQ(hex(edited), hex(expected)) << ::testing::PrintToString(std::u16string(e.text));
    EXPECT_EQ(commit.textToShow, millivolts(e.stored.value_or(before)));
  }
}

// Three families times four cases gives twelve instances. batteryBits 3 edits the LiPo word with
// LiPo's range 2700..3500.
INSTANTIATE_TEST_SUITE_P(
    ThreeFamilies, CutoffByBatteryType,
    ::testing::Combine(
        ::testing::Values(kOrca60, kTalon60, kVesta60),
        ::testing::Values(
            CutoffCase{0, params::field::cutoffNiMh, 700, 1200, u"700", u"1200mV", u"699", u"1201"},
            CutoffCase{1, params::field::cutoffLiPo, 2700, 3500, u"2700", u"3500 mV", u"2699",
                       u"3501"},
            CutoffCase{2, params::field::cutoffLiFePo, 1800, 2600, u"1800", u"2600mV", u"1799",
                       u"2601"},
            // Both bits set: never written by the window, but an ESC may hold it; it is LiPo.
            CutoffCase{3, params::field::cutoffLiPo, 2700, 3500, u"2700", u"3500", u"2699",
                       u"3501"})));

TEST(Cutoff, ShowsTheStoredWordOfTheBatteryType) {
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::flags, 0x4);  // LiPo
  put(block, params::field::cutoffLiPo, 3000);
  put(block, params::field::cutoffLiFePo, 2300);
  // 2699 is below LiPo's 2700, so nothing is stored and the LiPo word shows.
  EXPECT_EQ(commitFieldText(1011, kTalon60, u"2699", block).textToShow, u"3000mV");

  // Choosing LiFePo does not rewrite the field; the next time it is left it shows LiFePo's word.
  const std::optional<int> sibling = applyComboSelection(1010, kTalon60, 2, u"LiFePo", block);
  EXPECT_EQ(sibling, std::nullopt);
  // Empty text is refused, and the field shows the word of the battery type the flags now hold.
  EXPECT_EQ(commitFieldText(1011, kTalon60, u"", block).textToShow, u"2300mV");
}

// --- ORCA's I part (1017) ---

TEST(OrcaIPart, StoresTheValueAndTenTimesItAsCapacity) {
  struct Case {
    std::u16string_view text;
    std::optional<std::uint16_t> iPart;  // nullopt: refused
    std::u16string_view shown;
  };
  const Case cases[] = {{u"7", 7, u"7"},   {u"0", 0, u"0"},   {u"10", 10, u"10"},
                        {u"11", {}, u"4"}, {u"-1", {}, u"4"}, {u"7mOhm", 7, u"7"},
                        {u"abc", {}, u"4"}};
  for (const Case& c : cases) {
    params::EscParameterBlock block = patternedBlock(80);
    put(block, params::field::iPartRiComp, 4);
    put(block, params::field::capacityLimit, 40);
    params::EscParameterBlock expected = block;
    if (c.iPart) {
      put(expected, params::field::iPartRiComp, *c.iPart);
      put(expected, params::field::capacityLimit, static_cast<std::uint16_t>(*c.iPart * 10));
    }
    const FieldCommit commit = commitFieldText(1017, kOrca60, c.text, block);
    const std::string text = ::testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(commit.textToShow, std::u16string(c.shown)) << text;
    EXPECT_EQ(hex(block), hex(expected)) << text;
  }
}

TEST(OrcaIPart, RiCompensationOfTheOthersLeavesCapacityAlone) {
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::capacityLimit, 40);
  // On Talon the same control is the Ri compensation: 1000 is stored, shown with its unit, and
  // capacity keeps 40.
  const FieldCommit commit = commitFieldText(1017, kTalon60, u"1000mOhm", block);
  EXPECT_EQ(commit.textToShow, u"1000mOhm");
  EXPECT_EQ(block.get(params::field::iPartRiComp), 1000);
  EXPECT_EQ(block.get(params::field::capacityLimit), 40);
}

TEST(OrcaIPart, OnlyEditorThatChangesOrcaCapacity) {
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::capacityLimit, 40);
  // ORCA's capacity field stores nothing, so the word keeps 40.
  commitFieldText(1013, kOrca60, u"2.5", block);
  EXPECT_EQ(block.get(params::field::capacityLimit), 40);
}

// --- Pole count (1019) and its up-down (1020) ---

struct PoleCase {
  std::uint32_t typeCode;
  std::u16string_view text;
  std::u16string_view shown;
  std::optional<std::uint16_t> stored;
  bool error;
};

void PrintTo(const PoleCase& c, std::ostream* os) {
  *os << "family " << ((c.typeCode >> 12) & 0xFFF) << " text "
      << ::testing::PrintToString(std::u16string(c.text));
}

class PoleCount : public ::testing::TestWithParam<PoleCase> {};

// Talon and Vesta accept even counts from 2 to 32. Any other count shows the old 12 and sets the
// error flag.
TEST_P(PoleCount, StoresEvenCountsFrom2To32) {
  const PoleCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::poleCount, 12);
  params::EscParameterBlock expected = block;
  if (c.stored)
    put(expected, params::field::poleCount, *c.stored);

  const FieldCommit commit = commitFieldText(1019, c.typeCode, c.text, block);
  EXPECT_EQ(commit.textToShow, std::u16string(c.shown));
  EXPECT_EQ(commit.showPoleCountError, c.error);
  EXPECT_EQ(hex(block), hex(expected));

  // The up-down stores the same way and reports the same error, without a text to show.
  params::EscParameterBlock spun = expected;
  // spun is expected with the pole count reset to 12, so after the spin it must equal expected:
  // stored where the commit stored, unchanged where the commit refused.
  put(spun, params::field::poleCount, 12);
  EXPECT_EQ(applyPoleCountSpin(c.typeCode, c.text, spun), c.error);
  EXPECT_EQ(hex(spun), hex(expected));
}

// A leading blank is taken. 13, 34, 0, -2, text with no number and blanks alone all raise the
// error. Only empty text keeps 12 without an error.
INSTANTIATE_TEST_SUITE_P(
    TalonAndVesta, PoleCount,
    ::testing::Values(
        PoleCase{kTalon60, u"14", u"14", 14, false}, PoleCase{kVesta60, u"2", u"2", 2, false},
        PoleCase{kTalon60, u"32", u"32", 32, false}, PoleCase{kTalon60, u" 16", u"16", 16, false},
        PoleCase{kTalon60, u"13", u"12", {}, true}, PoleCase{kTalon60, u"34", u"12", {}, true},
        PoleCase{kVesta60, u"0", u"12", {}, true}, PoleCase{kTalon60, u"-2", u"12", {}, true},
        PoleCase{kTalon60, u"abc", u"12", {}, true},
        PoleCase{kTalon60, u"   ", u"12", {}, true},  // blanks count as text
        PoleCase{kTalon60, u"", u"12", {}, false}));

// ORCA shows the typed count, odd or even, stores nothing and raises no error. Without a session,
// text with no number shows 0. An unknown family shows -5 as an unsigned 32-bit number: 2^32 - 5 =
// 4294967291.
INSTANTIATE_TEST_SUITE_P(OtherFamilies, PoleCount,
                         ::testing::Values(PoleCase{kOrca60, u"13", u"13", {}, false},
                                           PoleCase{kOrca60, u"14", u"14", {}, false},
                                           PoleCase{kNoSession, u"abc", u"0", {}, false},
                                           PoleCase{
                                               kUnknownFamily60, u"-5", u"4294967291", {}, false}));

}  // namespace
}  // namespace trimwerk::ui
