// Each setting set from text and read back, per family and block form: the word stored, the text
// shown, the refusal and the range it names. Expected values are typed from the field tables of
// the window's editors and the block layout, not computed by the code under test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "params/esc_parameter_block.h"
#include "res/string_table.h"
#include "settings/setting_table.h"
#include "settings/setting_values.h"

namespace trimwerk::settings {
namespace {

// Family 0 and size 0 stand for no known ESC. For it the BecNoEsc case expects NotServed and an
// empty range.
constexpr params::EscType kOrca60{100, 60};
constexpr params::EscType kTalon60{200, 60};
constexpr params::EscType kVesta60{300, 60};
constexpr params::EscType kNoEsc{0, 0};

// Used as the lookup that textOf and valueText call to turn a TextId into display text in one
// language.
std::u16string english(res::TextId id) {
  return std::u16string(lookupString(res::Language::English, id));
}
std::u16string german(res::TextId id) {
  return std::u16string(lookupString(res::Language::German, id));
}

// The block is all zero except its length, which picks the 80- or 92-byte form, and its flags,
// whose battery bits pick the cut-off word.
params::EscParameterBlock blockOf(std::uint16_t length, std::uint32_t flags = 0) {
  params::EscParameterBlock block;
  block.set(params::field::blockLength, length);
  block.set(params::field::flags, flags);
  return block;
}

// Reads the 16-bit word at any byte offset, so a case can check whichever word its setting owns.
std::uint16_t wordAt(const params::EscParameterBlock& block, std::size_t offset) {
  return block.get(params::U16Field{offset});
}

// Names the outcome so that EXPECT_STREQ prints readable names on failure. "?" is returned only
// for a value outside the enum.
const char* outcomeName(SetOutcome outcome) {
  switch (outcome) {
    case SetOutcome::Stored:
      return "Stored";
    case SetOutcome::NotServed:
      return "NotServed";
    case SetOutcome::NotInForm:
      return "NotInForm";
    case SetOutcome::ReadOnly:
      return "ReadOnly";
    case SetOutcome::NotAValue:
      return "NotAValue";
    case SetOutcome::OutOfRange:
      return "OutOfRange";
    case SetOutcome::NotEven:
      return "NotEven";
  }
  return "?";
}

// One text typed into one setting for a family and block form. It holds the outcome expected, the
// word expected at offset, the English text then shown, and the range the result names.
struct NumberCase {
  const char* name;
  std::string_view key;
  params::EscType type;
  std::uint16_t length;  // 80 or 92
  std::uint32_t flags;   // the battery bits choose the cut-off word
  std::u16string_view text;
  SetOutcome outcome;
  std::size_t offset;         // the word that must hold `word` afterwards
  std::uint16_t word;         // 0 for a refusal: the block starts all zero
  std::u16string_view shown;  // the setting's text afterwards
  std::u16string_view range;
};

// As read back: bit 2 alone is LiPo, bit 3 alone is LiFePo, both together also read as LiPo, and
// neither is NiMh.
constexpr std::uint32_t kLiPo = 0x4;
constexpr std::uint32_t kLiFePo = 0x8;
constexpr std::uint32_t kBatteryBits3 = 0xC;

// Limits differ by family, for example spool-up at 25000 ms on family 100 and 60000 ms on 200.
// Units are matched exactly, so "5000mv", "30000 ma", "+5000" and "2,5" are refused, while a
// leading blank and a space before the unit are accepted. Decimals are stored scaled: 2.3 Ah
// becomes 23, and a 3.3 gear ratio becomes 330.
const NumberCase kNumberCases[] = {
    {"BecPlain", "bec-voltage", kTalon60, 80, 0, u"6000", SetOutcome::Stored, 16, 6000, u"6000mV",
     u"5000..8000 mV"},
    {"BecWithUnitOrca", "bec-voltage", kOrca60, 80, 0, u" 5000 mV", SetOutcome::Stored, 16, 5000,
     u"5000mV", u"5000..8000 mV"},
    {"BecTooLow", "bec-voltage", kVesta60, 80, 0, u"4999", SetOutcome::OutOfRange, 16, 0, u"0mV",
     u"5000..8000 mV"},
    {"BecPlusSign", "bec-voltage", kTalon60, 80, 0, u"+5000", SetOutcome::NotAValue, 16, 0, u"0mV",
     u"5000..8000 mV"},
    {"BecWrongCase", "bec-voltage", kTalon60, 80, 0, u"5000mv", SetOutcome::NotAValue, 16, 0,
     u"0mV", u"5000..8000 mV"},
    {"BecNoEsc", "bec-voltage", kNoEsc, 80, 0, u"6000", SetOutcome::NotServed, 16, 0, u"0mV", u""},
    {"SpoolUpOrcaMax", "spool-up-time", kOrca60, 80, 0, u"25001ms", SetOutcome::OutOfRange, 38, 0,
     u"0ms", u"4000..25000 ms"},
    {"SpoolUpTalonMax", "spool-up-time", kTalon60, 80, 0, u"60000", SetOutcome::Stored, 38, 60000,
     u"60000ms", u"4000..60000 ms"},
    {"PPartTooHigh", "p-part", kOrca60, 80, 0, u"11", SetOutcome::OutOfRange, 40, 0, u"0",
     u"0..10"},
    {"RiCompTalon", "ri-comp", kTalon60, 80, 0, u"1000mOhm", SetOutcome::Stored, 42, 1000,
     u"1000mOhm", u"0..1000 mOhm"},
    {"RiCompNotOrca", "ri-comp", kOrca60, 80, 0, u"5", SetOutcome::NotServed, 42, 0, u"0mOhm", u""},
    {"IPartNotTalon", "i-part", kTalon60, 80, 0, u"5", SetOutcome::NotServed, 42, 0, u"0", u""},
    {"CapacityTypedDecimal", "capacity-limit", kTalon60, 80, 0, u"2.3", SetOutcome::Stored, 44, 23,
     u"2.3Ah", u"0.0..100.0 Ah"},
    {"CapacityExact", "capacity-limit", kVesta60, 80, 0, u"2.5 Ah", SetOutcome::Stored, 44, 25,
     u"2.5Ah", u"0.0..100.0 Ah"},
    {"CapacityTop", "capacity-limit", kTalon60, 80, 0, u"100", SetOutcome::Stored, 44, 1000,
     u"100.0Ah", u"0.0..100.0 Ah"},
    {"CapacityOff", "capacity-limit", kTalon60, 80, 0, u"0", SetOutcome::Stored, 44, 0,
     u"0.0Ah = Aus", u"0.0..100.0 Ah"},
    {"CapacityAboveTop", "capacity-limit", kTalon60, 80, 0, u"100.1", SetOutcome::OutOfRange, 44, 0,
     u"0.0Ah = Aus", u"0.0..100.0 Ah"},
    {"CapacityComma", "capacity-limit", kTalon60, 80, 0, u"2,5", SetOutcome::NotAValue, 44, 0,
     u"0.0Ah = Aus", u"0.0..100.0 Ah"},
    {"CapacityNotOrca", "capacity-limit", kOrca60, 80, 0, u"2", SetOutcome::NotServed, 44, 0,
     u"0.0Ah = Aus", u""},
    {"GearRatioTypedDecimal", "gear-ratio", kTalon60, 80, 0, u"3.3", SetOutcome::Stored, 74, 330,
     u"3.30:1", u"0.00..655.00:1"},
    {"GearRatioWithMark", "gear-ratio", kVesta60, 80, 0, u"3.5:1", SetOutcome::Stored, 74, 350,
     u"3.50:1", u"0.00..655.00:1"},
    {"GearRatioTooHigh", "gear-ratio", kTalon60, 80, 0, u"655.01", SetOutcome::OutOfRange, 74, 0,
     u"0.00:1", u"0.00..655.00:1"},
    {"PoleCountEven", "pole-count", kTalon60, 80, 0, u"14", SetOutcome::Stored, 72, 14, u"14",
     u"2, 4 \u2026 32"},
    {"PoleCountOdd", "pole-count", kTalon60, 80, 0, u"13", SetOutcome::NotEven, 72, 0, u"0",
     u"2, 4 \u2026 32"},
    {"PoleCountTooHigh", "pole-count", kVesta60, 80, 0, u"34", SetOutcome::OutOfRange, 72, 0, u"0",
     u"2, 4 \u2026 32"},
    {"FixTimingDegrees", "fix-timing", kOrca60, 80, 0, u"30\u00B0", SetOutcome::Stored, 20, 30,
     u"30\u00B0", u"0..30\u00B0"},
    {"FixTimingTooHigh", "fix-timing", kTalon60, 80, 0, u"31", SetOutcome::OutOfRange, 20, 0,
     u"0\u00B0", u"0..30\u00B0"},
    {"SlewRateOrcaMax", "slew-rate-pos", kOrca60, 80, 0, u"2001", SetOutcome::OutOfRange, 34, 0,
     u"0ms", u"100..2000 ms"},
    {"SlewRateTalon", "slew-rate-neg", kTalon60, 80, 0, u"60000ms", SetOutcome::Stored, 36, 60000,
     u"60000ms", u"100..60000 ms"},
    {"CutoffNiMh", "cutoff-voltage", kTalon60, 80, 0, u"1200", SetOutcome::Stored, 8, 1200,
     u"1200mV", u"700..1200 mV"},
    {"CutoffNiMhRefusesLiPoValue", "cutoff-voltage", kTalon60, 80, 0, u"3300",
     SetOutcome::OutOfRange, 8, 0, u"0mV", u"700..1200 mV"},
    {"CutoffLiPo", "cutoff-voltage", kOrca60, 80, kLiPo, u"3300mV", SetOutcome::Stored, 10, 3300,
     u"3300mV", u"2700..3500 mV"},
    {"CutoffLiFePo", "cutoff-voltage", kVesta60, 80, kLiFePo, u"1800", SetOutcome::Stored, 12, 1800,
     u"1800mV", u"1800..2600 mV"},
    {"CutoffBatteryBits3IsLiPo", "cutoff-voltage", kTalon60, 80, kBatteryBits3, u"2700",
     SetOutcome::Stored, 10, 2700, u"2700mV", u"2700..3500 mV"},
    {"PackCutoff", "pack-cutoff", kTalon60, 92, 0, u"10000", SetOutcome::Stored, 76, 10000,
     u"10000mV", u"10000..63000 mV"},
    {"PackCutoffNeedsExtendedForm", "pack-cutoff", kTalon60, 80, 0, u"10000", SetOutcome::NotInForm,
     76, 0, u"0mV", u"10000..63000 mV"},
    {"PackCutoffNotVesta", "pack-cutoff", kVesta60, 92, 0, u"10000", SetOutcome::NotServed, 76, 0,
     u"0mV", u""},
    {"MotorCurrentTwiceSize", "max-motor-current", kTalon60, 92, 0, u"120A", SetOutcome::Stored, 78,
     120, u"120A", u"0..120 A"},
    {"MotorCurrentAboveSize", "max-motor-current", kTalon60, 92, 0, u"121", SetOutcome::OutOfRange,
     78, 0, u"0A", u"0..120 A"},
    {"BecCurrent", "max-bec-current", kTalon60, 92, 0, u"30000mA", SetOutcome::Stored, 84, 30000,
     u"30000mA", u"0..30000 mA"},
    {"BecCurrentUnitCase", "max-bec-current", kTalon60, 92, 0, u"30000 ma", SetOutcome::NotAValue,
     84, 0, u"0mA", u"0..30000 mA"},
    {"FetTemp", "max-fet-temp", kTalon60, 92, 0, u"100\u00B0C", SetOutcome::Stored, 80, 100,
     u"100\u00B0C", u"0..100\u00B0C"},
    {"CapacityWarning", "capacity-warning", kTalon60, 92, 0, u"2.5", SetOutcome::Stored, 86, 25,
     u"2.5Ah", u"0.0..100.0 Ah"},
    {"OpaqueIsReadOnly", "word-14", kTalon60, 80, 0, u"5", SetOutcome::ReadOnly, 14, 0, u"0x0000",
     u""},
};

class NumberSettings : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberSettings, SetFromTextStoresOrRefusesAndReadsBack) {
  const NumberCase& c = GetParam();
  const Setting* setting = findSetting(c.key);
  ASSERT_NE(setting, nullptr);
  // Apart from length and flags the block is zero, so a refused case expects word 0 and the zero
  // text, such as "0mV" or "0.0Ah = Aus".
  params::EscParameterBlock block = blockOf(c.length, c.flags);
  const params::EscParameterBlock before = block;

  // No TextRules argument is given here, unlike the strict calls in the value fuzzer.
  const SetResult result = setFromText(*setting, c.text, block, c.type);

  EXPECT_STREQ(outcomeName(result.outcome), outcomeName(c.outcome));
  // The range is checked on success and refusal alike. It is empty where the family does not serve
  // the setting, and for the read-only opaque word.
  EXPECT_EQ(result.range, c.range);
  EXPECT_EQ(wordAt(block, c.offset), c.word);
  if (c.outcome != SetOutcome::Stored) {
    EXPECT_EQ(block, before) << "a refused text changes nothing";
  }
  // This is the read-back path. For the cut-off, rawValue reads the word the battery bits choose,
  // so CutoffLiPo shows offset 10 and CutoffNiMh offset 8.
  EXPECT_EQ(valueText(*setting, rawValue(*setting, block), english), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberSettings, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrcaIPart, IsKeptTenTimesOverInTheCapacityLimit) {
  const Setting* iPart = findSetting("i-part");
  ASSERT_NE(iPart, nullptr);
  params::EscParameterBlock block = blockOf(80);
  EXPECT_TRUE(setFromText(*iPart, u"7", block, kOrca60).stored());
  EXPECT_EQ(wordAt(block, 42), 7);
  EXPECT_EQ(wordAt(block, 44), 70);

  // Refused: neither word changes.
  EXPECT_EQ(setFromText(*iPart, u"11", block, kOrca60).outcome, SetOutcome::OutOfRange);
  EXPECT_EQ(wordAt(block, 42), 7);
  EXPECT_EQ(wordAt(block, 44), 70);
}

// Both flag values are the whole 32-bit word, so a change to any bit outside the setting's own
// shows as a mismatch.
struct ChoiceCase {
  const char* name;
  std::string_view key;
  std::uint32_t flagsBefore;
  std::u16string_view text;
  std::uint32_t flagsAfter;  // bits outside the setting's own are preserved
  std::u16string_view shown;
};

// All bits the window does not show are set, so a change that touches them shows.
constexpr std::uint32_t kUnshown = 0xFFFF9810u;

// governor-store clears bit 7 and sets bits 5 and 6. Governor on keeps the brake's bits 0..1. NiMh
// clears both battery bits.
const ChoiceCase kChoiceCases[] = {
    {"BatteryLiPo", "battery-type", kUnshown, u"lipo", kUnshown | 0x4, u"LiPo"},
    {"BatteryLiFePo", "battery-type", kUnshown | 0x4, u"lifepo", kUnshown | 0x8, u"LiFePo"},
    {"BatteryNiMh", "battery-type", kUnshown | 0xC, u"nimh", kUnshown, u"NiMh/NiCd"},
    {"GovernorStoreClearsBit7", "governor", kUnshown | 0x80, u"governor-store", kUnshown | 0x60,
     u"Governor Store"},
    {"GovernorOnKeepsBrake", "governor", kUnshown | 0x3, u"governor", kUnshown | 0x23, u"Governor"},
    {"GovernorOff", "governor", kUnshown | 0x60, u"off", kUnshown, u"Off"},
    {"BrakeProportional", "brake", kUnshown, u"proportional", kUnshown | 0x3, u"Proportional"},
    {"BrakeSwitching", "brake", kUnshown | 0x3, u"switching", kUnshown | 0x1, u"Switching Brake"},
    {"TimingFixClearsBit9", "timing", kUnshown | 0x200, u"fix", kUnshown, u"Fix timing"},
    {"TimingAutoSetsBit9", "timing", kUnshown, u"auto", kUnshown | 0x200, u"Auto timing"},
    {"ReverseOn", "reverse-rotation", kUnshown, u"on", kUnshown | 0x400, u"On"},
    {"UnderVoltageOff", "under-voltage-behaviour", kUnshown | 0x100, u"off", kUnshown, u"Off"},
};

class ChoiceSettings : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceSettings, ChoiceNamesBecomeBitsAndReadBack) {
  const ChoiceCase& c = GetParam();
  const Setting* setting = findSetting(c.key);
  ASSERT_NE(setting, nullptr);
  // Every choice case uses family 200 and the 80-byte form.
  params::EscParameterBlock block = blockOf(80, c.flagsBefore);
  EXPECT_TRUE(setFromText(*setting, c.text, block, kTalon60).stored());
  EXPECT_EQ(block.get(params::field::flags), c.flagsAfter);
  EXPECT_EQ(valueText(*setting, rawValue(*setting, block), english), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceSettings, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChoiceSettings, BitPatternsReadAsTheWindowShowsThem) {
  struct Reading {
    std::string_view key;
    std::uint32_t flags;
    std::uint32_t index;
  };
  // index is the position among the row's choices. A pattern the window never writes still reads
  // as a choice, for example governor 0xA0 reads as 1 because bit 7 is ignored.
  const Reading readings[] = {
      {"brake", 0x0, 0},        {"brake", 0x2, 0},  // bit 1 without bit 0 is off
      {"brake", 0x1, 1},        {"brake", 0x3, 2},        {"battery-type", 0x0, 0},
      {"battery-type", 0x4, 1}, {"battery-type", 0xC, 1},  // both bits: LiPo
      {"battery-type", 0x8, 2}, {"governor", 0x40, 0},     // bit 6 without bit 5 is off
      {"governor", 0x20, 1},    {"governor", 0xA0, 1},    {"governor", 0x60, 2},
      {"timing", 0x200, 0},     {"timing", 0x0, 1},
  };
  for (const Reading& r : readings) {
    const Setting* setting = findSetting(r.key);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(rawValue(*setting, blockOf(80, r.flags)), r.index) << r.key << " " << r.flags;
  }
}

// Each bit of `flags` belongs to exactly one row: the named settings' bits as the window shows them
// (bits 0..3 and 5..10, 13, 14), and every other bit to "other-flags".
TEST(SettingTable, EveryFlagBitHasExactlyOneRow) {
  // The masks are written out here rather than taken from the table, so any change to a row's mask
  // fails this test.
  const std::pair<std::string_view, std::uint32_t> masks[] = {
      {"brake", 0x3},
      {"battery-type", 0xC},
      {"governor", 0xE0},
      {"under-voltage-behaviour", 0x100},
      {"timing", 0x200},
      {"reverse-rotation", 0x400},
      {"forward-reverse", 0x2000},
      {"soft-start", 0x4000},
      {"other-flags", kUnshown},
  };
  std::uint32_t seen = 0;
  for (const Setting& row : allSettings()) {
    if (row.place != Place::FlagBits)
      continue;
    const auto it = std::find_if(std::begin(masks), std::end(masks),
                                 [&row](const auto& mask) { return mask.first == row.key; });
    ASSERT_NE(it, std::end(masks)) << row.key;
    EXPECT_EQ(row.mask, it->second) << row.key;
    // The overlap is checked before seen takes this row's bits, so a clash names the later row.
    EXPECT_EQ(seen & row.mask, 0u) << row.key << " shares a bit with another row";
    seen |= row.mask;
  }
  // Together the flag rows must cover all 32 bits.
  EXPECT_EQ(seen, 0xFFFFFFFFu);
}

// A choice is written and read within its row's bits only: a mask that is narrower or wider than
// its codec would let a setting change a bit that another row owns.
TEST(ChoiceSettings, EachChoiceLivesInItsRowsBits) {
  for (const Setting& row : allSettings()) {
    if (row.kind != ValueKind::Choice)
      continue;
    // Each choice is encoded with every other bit clear and again with every other bit set. A
    // codec that clears or sets a foreign bit fails in one of the two.
    for (std::uint32_t others : {0x0u, 0xFFFFFFFFu}) {
      for (std::size_t index = 0; index < row.choices.size(); ++index) {
        const std::uint32_t flags = row.codec.encode(others, static_cast<int>(index));
        EXPECT_EQ(flags & ~row.mask, others & ~row.mask) << row.key << " " << index;
        EXPECT_EQ(row.codec.decode(flags), static_cast<int>(index)) << row.key << " " << index;
        // Decoding only the masked bits must give the same index, so decode may not depend on any
        // bit outside the mask.
        EXPECT_EQ(row.codec.decode(flags & row.mask), static_cast<int>(index))
            << row.key << " reads a bit outside its mask";
      }
    }
  }
}

TEST(ChoiceSettings, UnknownNamesAndHiddenBitsAreRefused) {
  params::EscParameterBlock block = blockOf(80);
  const params::EscParameterBlock before = block;
  const Setting* battery = findSetting("battery-type");
  ASSERT_NE(battery, nullptr);
  // Keys are matched by exact case: "LiPo" is the label, not the key. The refusal lists the keys
  // in choice order as its range.
  const SetResult unknown = setFromText(*battery, u"LiPo", block, kTalon60);
  EXPECT_EQ(unknown.outcome, SetOutcome::NotAValue);
  EXPECT_EQ(unknown.range, u"nimh, lipo, lifepo");
  // These rows are read-only and refuse even a valid key. The final comparison shows neither
  // refusal touched the block.
  EXPECT_EQ(setFromText(*findSetting("forward-reverse"), u"on", block, kTalon60).outcome,
            SetOutcome::ReadOnly);
  EXPECT_EQ(setFromText(*findSetting("soft-start"), u"on", block, kTalon60).outcome,
            SetOutcome::ReadOnly);
  EXPECT_EQ(block, before);
}

TEST(SettingTable, KeysAreUniqueAndWritten) {
  // The keys are written out, so renaming or dropping one fails here.
  const std::string_view keys[] = {"bec-voltage",
                                   "reverse-rotation",
                                   "forward-reverse",
                                   "battery-type",
                                   "cutoff-voltage",
                                   "under-voltage-behaviour",
                                   "capacity-limit",
                                   "governor",
                                   "spool-up-time",
                                   "p-part",
                                   "i-part",
                                   "ri-comp",
                                   "brake",
                                   "pole-count",
                                   "gear-ratio",
                                   "timing",
                                   "fix-timing",
                                   "soft-start",
                                   "slew-rate-pos",
                                   "slew-rate-neg",
                                   "pack-cutoff",
                                   "capacity-warning",
                                   "max-motor-current",
                                   "max-bec-current",
                                   "max-fet-temp",
                                   "max-bec-temp",
                                   "word-14",
                                   "word-18",
                                   "word-46",
                                   "word-48",
                                   "word-68"};
  for (std::string_view key : keys)
    EXPECT_NE(findSetting(key), nullptr) << key;
  // Every pair is compared, skipping a row paired with itself by address, so a duplicate key is
  // reported by name.
  for (const Setting& a : allSettings()) {
    for (const Setting& b : allSettings())
      EXPECT_TRUE(&a == &b || a.key != b.key) << a.key;
  }
  EXPECT_EQ(findSetting("no-such-setting"), nullptr);
}

// Set together, the battery type goes before the cut-off whose word it picks; the table says so.
TEST(SettingTable, OnlyTheBatteryTypeChoosesAnotherSettingsWord) {
  // Every row is asked, so a second row that picks another setting's word fails, and so does a
  // battery type that no longer does.
  for (const Setting& row : allSettings())
    EXPECT_EQ(choosesAnotherSettingsWord(row), row.key == "battery-type") << row.key;
}

TEST(SettingTable, EveryByteOfTheCommonPartBelongsToARow) {
  // Bytes 0..1 are the form and 76.. the warning limits or the checksum; every other byte must be
  // read by some row, or a comparison could miss a difference.
  std::uint8_t covered[76] = {};
  // Bytes 0 and 1 are marked beforehand because they hold the block's form, not a setting.
  covered[0] = covered[1] = 1;
  for (const Setting& setting : allSettings()) {
    // Rows placed by battery type are left out, so they mark no byte here.
    if (setting.place == Place::CutoffByBattery)
      continue;
    // 32-bit words and the flags span four bytes, and all other rows span two. The bound i < 76
    // keeps rows beyond the common part from marking outside the array.
    const std::size_t width =
        setting.place == Place::Word32 || setting.place == Place::FlagBits ? 4 : 2;
    for (std::size_t i = setting.offset; i < setting.offset + width && i < 76; ++i)
      covered[i] = 1;
  }
  for (std::size_t i = 0; i < 76; ++i)
    EXPECT_EQ(covered[i], 1) << "byte " << i;
}

TEST(SettingTable, LabelsComeInBothLanguages) {
  const Setting* bec = findSetting("bec-voltage");
  const Setting* timing = findSetting("timing");
  ASSERT_NE(bec, nullptr);
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(textOf(bec->label, english), u"BEC voltage");
  EXPECT_EQ(textOf(bec->label, german), u"BEC-Spannung");
  EXPECT_EQ(textOf(findSetting("slew-rate-pos")->label, german), u"Slewrate Pos.");
  // A raw value of 0 for governor is the first choice, shown in German.
  EXPECT_EQ(valueText(*findSetting("governor"), 0, german), u"Aus");
  EXPECT_FALSE(textOf(timing->label, english).empty());
  EXPECT_FALSE(textOf(timing->label, german).empty());
}

TEST(DescribeSetting, TellsServedFormAndRange) {
  const Setting* motor = findSetting("max-motor-current");
  ASSERT_NE(motor, nullptr);
  // Size 160 gives a 320 A maximum, twice the size, just as size 60 gives 120 A.
  const SettingDescription talon92 =
      describeSetting(*motor, blockOf(92), params::EscType{200, 160});
  EXPECT_TRUE(talon92.served);
  EXPECT_TRUE(talon92.allowedByForm);
  EXPECT_EQ(talon92.limits.max, 320);
  EXPECT_EQ(talon92.range, u"0..320 A");

  // On the 80-byte form the setting is served but not allowed by the form, the same case
  // setFromText reports as NotInForm.
  const SettingDescription talon80 = describeSetting(*motor, blockOf(80), kTalon60);
  EXPECT_TRUE(talon80.served);
  EXPECT_FALSE(talon80.allowedByForm);

  // Family 100 does not serve motor current, so no range is given even on the 92-byte form.
  const SettingDescription orca = describeSetting(*motor, blockOf(92), kOrca60);
  EXPECT_FALSE(orca.served);
  EXPECT_TRUE(orca.range.empty());
}

}  // namespace
}  // namespace trimwerk::settings
