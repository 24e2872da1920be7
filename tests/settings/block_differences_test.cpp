// Differences of two blocks: one setting, one opaque word, the form, words that two rows share,
// and bit patterns that read alike.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "params/esc_parameter_block.h"
#include "res/string_table.h"
#include "settings/block_differences.h"

namespace trimwerk::settings {
namespace {

// Looks up the English text for an id; each test passes it to blockDifferences, so the expected
// labels and value texts are the English ones.
std::u16string english(res::TextId id) {
  return std::u16string(lookupString(res::Language::English, id));
}

// Every test starts from this block, so its BEC voltage of 5600 and flags of 0x4 give the "before"
// texts, such as 5600mV. Fields left unset read as 0 in the expectations, for example fix timing
// 0° and word-68 0x00000000.
params::EscParameterBlock blockOf(std::uint16_t length) {
  params::EscParameterBlock block;
  block.set(params::field::blockLength, length);
  block.set(params::field::becVoltage, std::uint16_t{5600});
  block.set(params::field::flags, std::uint32_t{0x4});  // LiPo
  return block;
}

struct Expected {
  DifferenceGroup group;
  std::string_view key;
  std::u16string_view label;
  std::u16string_view before;
  std::u16string_view after;
};

// The order of the rows is checked too. The size is asserted first, so the loop never indexes past
// the end of actual. SCOPED_TRACE(i) names the row that failed.
void expectDifferences(const std::vector<Difference>& actual,
                       const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].group, expected[i].group);
    EXPECT_EQ(actual[i].key, expected[i].key);
    EXPECT_EQ(actual[i].label, expected[i].label);
    EXPECT_EQ(actual[i].before, expected[i].before);
    EXPECT_EQ(actual[i].after, expected[i].after);
  }
}

// The two types differ only in their first number, so a test can switch the family while keeping
// the size of 60.
constexpr params::EscType kTalon60{200, 60};
constexpr params::EscType kOrca60{100, 60};

TEST(BlockDifferences, SameBytesHaveNone) {
  EXPECT_TRUE(blockDifferences(blockOf(92), blockOf(92), kTalon60, english).empty());
}

// The rows follow the settings' order, not the order of the set calls. The gear ratio word 350 is
// shown with two decimals, as 3.50:1.
TEST(BlockDifferences, OneSettingInTheWindowsFormat) {
  params::EscParameterBlock after = blockOf(80);
  after.set(params::field::becVoltage, std::uint16_t{6000});
  after.set(params::field::gearRatio, std::uint16_t{350});
  expectDifferences(
      blockDifferences(blockOf(80), after, kTalon60, english),
      {{DifferenceGroup::Setting, "bec-voltage", u"BEC voltage", u"5600mV", u"6000mV"},
       {DifferenceGroup::Setting, "gear-ratio", u"Gear ratio", u"0.00:1", u"3.50:1"}});
}

// The words are set in a mixed order, yet the expected rows are the shown setting first, then the
// opaque words, then the checksum last. The flags go from 0x4 to 0x10004, but other-flags shows
// 0x00000000 to 0x00010000, because the shown LiPo bit is left out of that word.
TEST(BlockDifferences, OpaqueWordsFollowTheSettingsThenTheChecksum) {
  params::EscParameterBlock after = blockOf(80);
  after.set(params::field::opaque68, std::uint32_t{0x12345678});
  after.set(params::field::flags, std::uint32_t{0x4 | 0x10000});  // an unshown bit
  after.set(params::field::settingsChecksumStandard, std::uint32_t{0xFFFFEEEE});
  after.set(params::field::fixTiming, std::uint16_t{12});
  expectDifferences(
      blockDifferences(blockOf(80), after, kTalon60, english),
      {{DifferenceGroup::Setting, "fix-timing", u"Fix timing", u"0\u00B0", u"12\u00B0"},
       {DifferenceGroup::Opaque, "other-flags", u"Other option bits", u"0x00000000", u"0x00010000"},
       {DifferenceGroup::Opaque, "word-68", u"word-68", u"0x00000000", u"0x12345678"},
       {DifferenceGroup::Checksum, "checksum", u"Checksum", u"0x00000000", u"0xffffeeee"}});
}

// The expected rows put block-length first. A field that the 80-byte form lacks reads as "-"
// before. The test expects a checksum row last even though it sets no checksum.
TEST(BlockDifferences, TheFormFirstAndWarningLimitsAbsentFromTheShortForm) {
  params::EscParameterBlock after = blockOf(92);
  after.set(params::field::maxBecCurrent, std::uint16_t{5000});
  const auto differences = blockDifferences(blockOf(80), after, kTalon60, english);
  ASSERT_FALSE(differences.empty());
  EXPECT_EQ(differences.front().key, "block-length");
  EXPECT_EQ(differences.front().before, u"80");
  EXPECT_EQ(differences.front().after, u"92");
  bool sawBecCurrent = false;
  for (const Difference& d : differences) {
    if (d.key == "max-bec-current") {
      sawBecCurrent = true;
      EXPECT_EQ(d.before, u"-");
      EXPECT_EQ(d.after, u"5000mA");
    }
  }
  EXPECT_TRUE(sawBecCurrent);
  EXPECT_EQ(differences.back().key, "checksum");
}

// With the family of kOrca60, the shared word appears once, as the i-part setting. The capacity
// limit is not shown for this type, so it is listed as an opaque word in hex: 70 reads as 0x0046.
TEST(BlockDifferences, SharedWordsAppearOnceUnderTheFamilysRow) {
  // ORCA's I part and the others' Ri compensation are one word; ORCA also keeps it in the
  // capacity limit, which it does not show.
  params::EscParameterBlock after = blockOf(80);
  after.set(params::field::iPartRiComp, std::uint16_t{7});
  after.set(params::field::capacityLimit, std::uint16_t{70});
  expectDifferences(
      blockDifferences(blockOf(80), after, kOrca60, english),
      {{DifferenceGroup::Setting, "i-part", u"I-Anteil", u"0", u"7"},
       {DifferenceGroup::Opaque, "capacity-limit", u"Capacity limit", u"0x0000", u"0x0046"}});
}

// LiPo is chosen, so the LiPo cutoff is shown as the setting, while the NiMH word appears as
// opaque hex: 1000 reads as 0x03e8.
TEST(BlockDifferences, CutoffWordsTheBatteryTypeDoesNotChooseAreOpaque) {
  params::EscParameterBlock after = blockOf(80);  // LiPo chosen
  after.set(params::field::cutoffLiPo, std::uint16_t{3300});
  after.set(params::field::cutoffNiMh, std::uint16_t{1000});
  expectDifferences(
      blockDifferences(blockOf(80), after, kTalon60, english),
      {{DifferenceGroup::Setting, "cutoff-voltage", u"Cut off voltage / cell", u"0mV", u"3300mV"},
       {DifferenceGroup::Opaque, "cutoff-nimh", u"cutoff-nimh", u"0x0000", u"0x03e8"}});
}

// 0x4 and 0xC give the same battery type, so no setting row appears. The raw word still differs,
// and one opaque battery-type row reports it in hex.
TEST(BlockDifferences, BitPatternsThatReadAlikeStillDiffer) {
  params::EscParameterBlock after = blockOf(80);
  after.set(params::field::flags, std::uint32_t{0xC});  // both battery bits: still LiPo
  expectDifferences(blockDifferences(blockOf(80), after, kTalon60, english),
                    {{DifferenceGroup::Opaque, "battery-type", u"Type of battery", u"0x00000004",
                      u"0x0000000c"}});
}

}  // namespace
}  // namespace trimwerk::settings
