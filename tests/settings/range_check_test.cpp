// Blocks whose checksum is right but whose values lie outside the family's ranges, as a file or a
// backup may hold them: each value is named with its text and what the family allows. The ranges
// are typed from the field table of the window's editors.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "params/esc_parameter_block.h"
#include "params/model_defaults.h"
#include "settings/range_check.h"

namespace trimwerk::settings {
namespace {

// Each type is a family code and a size. The family decides which settings exist and some limits,
// and the size scales current limits (size 60 allows 0..120 A).
constexpr params::EscType kOrca60{100, 60};
constexpr params::EscType kTalon60{200, 60};
constexpr params::EscType kTalon200{200, 200};
constexpr params::EscType kVesta60{300, 60};

// Valid defaults of the family to start from: every value within its range.
params::EscParameterBlock talonDefaults() {
  // The model type is fixed, so the only out-of-range values in a case are the words the case
  // writes itself. These defaults also serve the family 300 case.
  params::EscParameterBlock block;
  params::applyTalonVestaDefaults(block, params::ModelType::SportsPlane);
  return block;
}
params::EscParameterBlock extendedDefaults() {
  params::EscParameterBlock block;
  // Size-200 defaults hold a 250 A motor current, which the MotorCurrentAboveTwiceTheSize case
  // checks against size 60.
  params::applyExtendedTalonDefaults(block, params::ModelType::SportsPlane, 200);
  return block;
}
params::EscParameterBlock orcaDefaults() {
  params::EscParameterBlock block;
  params::applyOrcaDefaults(block, params::ModelType::SportsPlane);
  return block;
}

// Writes one 16-bit word at a byte offset and updates nothing else in the block.
void put(params::EscParameterBlock& block, std::size_t offset, std::uint16_t word) {
  block.set(params::U16Field{offset}, word);
}

// One finding as reported: the setting's key, the value as display text with its unit, and the
// allowed range as text.
struct Expected {
  std::string_view key;
  std::u16string_view value;
  std::u16string_view range;
};

// The block comes from a function, so each run builds a fresh one. found lists the findings in the
// order reported, and is empty when every value is within range.
struct RangeCase {
  const char* name;
  params::EscType type;
  std::function<params::EscParameterBlock()> block;
  std::vector<Expected> found;
};

// Offsets: 4 flags, 8/10/12 cut-offs NiMh/LiPo/LiFePo, 16 BEC, 20 fix timing, 34/36 slew rates,
// 38 spool-up, 40 P part, 42 I part / Ri comp, 44 capacity limit, 72 poles, 74 gear ratio,
// 76 pack cut-off, 78 motor current, 80/82 temperatures, 84 BEC current, 86 capacity warning.
const RangeCase kCases[] = {
    {"DefaultsAreWithin", kTalon60, talonDefaults, {}},
    {"ExtendedDefaultsAreWithin", kTalon200, extendedDefaults, {}},
    {"OrcaDefaultsAreWithin", kOrca60, orcaDefaults, {}},
    {"BecVoltage60000",
     kTalon60,
     [] {
       auto block = talonDefaults();
       put(block, 16, 60000);
       return block;
     },
     {{"bec-voltage", u"60000mV", u"5000..8000 mV"}}},
    {"PoleCount13",
     kVesta60,
     [] {
       auto block = talonDefaults();
       // 13 lies between 2 and 32 but is odd. The range text names only even counts.
       put(block, 72, 13);
       return block;
     },
     {{"pole-count", u"13", u"2, 4 \u2026 32"}}},
    {"PoleCount0",
     kTalon60,
     [] {
       auto block = talonDefaults();
       // Zero is below the smallest allowed count, 2.
       put(block, 72, 0);
       return block;
     },
     {{"pole-count", u"0", u"2, 4 \u2026 32"}}},
    {"OrcaHasNoPoleCount",
     kOrca60,
     [] {
       auto block = orcaDefaults();
       // Family 100 has no pole-count row, so a bad word at offset 72 yields no finding.
       put(block, 72, 13);
       return block;
     },
     {}},
    {"OrcaSpoolUpAboveItsOwnMaximum",
     kOrca60,
     [] {
       auto block = orcaDefaults();
       put(block, 38, 25001);
       return block;
     },
     {{"spool-up-time", u"25001ms", u"4000..25000 ms"}}},
    {"TalonTakesThatSpoolUp",
     kTalon60,
     [] {
       auto block = talonDefaults();
       // Family 200 takes 25001 ms, because its spool-up maximum is higher than family 100's.
       put(block, 38, 25001);
       return block;
     },
     {}},
    {"OrcaIPart",
     kOrca60,
     [] {
       auto block = orcaDefaults();
       put(block, 42, 11);
       return block;
     },
     {{"i-part", u"11", u"0..10"}}},
    {"CutOffOfTheChosenBattery",
     kTalon60,
     [] {
       auto block = talonDefaults();  // LiPo
       // The defaults choose LiPo, so offset 10 is the cut-off checked, against 2700..3500 mV.
       put(block, 10, 3600);
       return block;
     },
     {{"cutoff-voltage", u"3600mV", u"2700..3500 mV"}}},
    {"CutOffOfAnotherBatteryIsOnlyCarried",
     kTalon60,
     [] {
       auto block = talonDefaults();  // LiPo
       // Only the cut-off word of the chosen battery is checked, so even 5000 mV at the NiMh word
       // is not reported.
       put(block, 8, 5000);           // NiMh
       return block;
     },
     {}},
    {"GearRatioAndCapacity",
     kTalon60,
     [] {
       auto block = talonDefaults();
       // Gear ratio is written first, yet capacity-limit is expected first: findings follow the
       // order of the setting table.
       put(block, 74, 65535);
       put(block, 44, 1001);
       return block;
     },
     {{"capacity-limit", u"100.1Ah", u"0.0..100.0 Ah"},
      {"gear-ratio", u"655.35:1", u"0.00..655.00:1"}}},
    {"MotorCurrentAboveTwiceTheSize",
     kTalon60,
     [] {
       auto block = extendedDefaults();  // 250 A, made for a TALON 200
       return block;
     },
     {{"max-motor-current", u"250A", u"0..120 A"}}},
    {"WarningLimits",
     kTalon200,
     [] {
       auto block = extendedDefaults();
       // 9999 is one below the pack cut-off minimum, 30001 is one above the BEC current maximum,
       // and 1001 tenths is 100.1 Ah. capacity-warning at 86 is listed before max-bec-current at
       // 84.
       put(block, 76, 9999);
       put(block, 84, 30001);
       put(block, 86, 1001);
       return block;
     },
     {{"pack-cutoff", u"9999mV", u"10000..63000 mV"},
      {"capacity-warning", u"100.1Ah", u"0.0..100.0 Ah"},
      {"max-bec-current", u"30001mA", u"0..30000 mA"}}},
    {"WarningLimitsOfAShortBlockAreNoSettings",
     kTalon60,
     [] {
       // This block has the 80-byte form, so the warning-limit rows do not apply and nothing is
       // reported.
       auto block = talonDefaults();
       put(block, 76, 1);  // the checksum's place in the 80-byte form
       return block;
     },
     {}},
    {"SeveralInTheTablesOrder",
     kTalon60,
     [] {
       auto block = talonDefaults();
       // The words are written at 72, 16 and 20, but found as bec-voltage, pole-count, fix-timing.
       // That is table order, not offset order or the order of writing.
       put(block, 72, 13);
       put(block, 16, 4999);
       put(block, 20, 31);
       return block;
     },
     {{"bec-voltage", u"4999mV", u"5000..8000 mV"},
      {"pole-count", u"13", u"2, 4 \u2026 32"},
      {"fix-timing", u"31\u00B0", u"0..30\u00B0"}}},
};

class OutOfRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRange, NamesEveryValueOutsideTheFamilysRange) {
  const RangeCase& c = GetParam();
  // c.block() is called once here, so the check and the expectations see the same fresh block.
  const auto found = outOfRangeSettings(c.block(), c.type);
  // ASSERT stops the test on a count mismatch, so the loop never indexes past either list.
  ASSERT_EQ(found.size(), c.found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].setting->key, c.found[i].key);
    EXPECT_EQ(found[i].value, c.found[i].value) << c.found[i].key;
    EXPECT_EQ(found[i].range, c.found[i].range) << c.found[i].key;
  }
}

// The case name becomes the test name, so names must be unique and valid as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Blocks, OutOfRange, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::settings
