/*
 * Tests the helpers for the packed flags word: brake type in bits 0..1, battery type in bits 2..3,
 * governor type in bits 5..6, and single bits from 8 to 14. Each getter maps a bit pattern to an
 * enum, and cutoffFieldFor uses the battery bits to pick a cutoff word. Each setter must rewrite
 * only its own bits and pass every other bit through unchanged, whether the window shows it or
 * not.
 */
#include "params/flags.h"

#include <gtest/gtest.h>

namespace trimwerk::params::flagbits {
namespace {

// Bits the window never shows: 4, 11, 12 and 15..31.
constexpr std::uint32_t kUnshownBits = 0xFFFF9810u;

TEST(Flags, BrakeTypeFromBits0And1) {
  EXPECT_EQ(brakeType(0x0), BrakeType::Off);
  // Bit 0 decides whether braking is on; bit 1 only picks proportional once bit 0 is set.
  EXPECT_EQ(brakeType(0x2), BrakeType::Off);  // bit 1 alone means nothing
  EXPECT_EQ(brakeType(0x1), BrakeType::Switching);
  EXPECT_EQ(brakeType(0x3), BrakeType::Proportional);
}

TEST(Flags, BatteryTypeFromBits2And3) {
  EXPECT_EQ(batteryType(0x0), BatteryType::NiMh);
  EXPECT_EQ(batteryType(0x4), BatteryType::LiPo);
  EXPECT_EQ(batteryType(0x8), BatteryType::LiFePo);
  // The pattern with both bits set reads as LiPo.
  EXPECT_EQ(batteryType(0xC),
            BatteryType::LiPo);  // never written by the window; an ESC may hold it
}

TEST(Flags, GovernorTypeFromBits5And6) {
  EXPECT_EQ(governorType(0x00), GovernorType::Off);
  // As with the brake bits, bit 5 switches the governor on and bit 6 only chooses the storing
  // variant.
  EXPECT_EQ(governorType(0x40), GovernorType::Off);  // bit 6 without bit 5
  EXPECT_EQ(governorType(0x20), GovernorType::Governor);
  EXPECT_EQ(governorType(0x60), GovernorType::GovernorStore);
  EXPECT_EQ(governorType(0xA0), GovernorType::Governor);  // bit 7 is not looked at
}

TEST(Flags, CutoffWordFollowsBatteryBits) {
  // The three cutoff words are consecutive 16-bit fields at 8, 10 and 12. Pattern 0xC reads as
  // LiPo, so it picks LiPo's word at 10.
  EXPECT_EQ(cutoffFieldFor(0x0).offset, 8u);
  EXPECT_EQ(cutoffFieldFor(0x4).offset, 10u);
  EXPECT_EQ(cutoffFieldFor(0x8).offset, 12u);
  EXPECT_EQ(cutoffFieldFor(0xC).offset, 10u);
}

struct SetterCase {
  const char* name;
  std::uint32_t (*apply)(std::uint32_t);
  // Each setter runs on three inputs: no unshown bits, all of them, and only bits 4 and 16. The
  // result must be the input's unshown bits plus exactly the setter's shown bits, so a stray clear
  // or set shows up.
  std::uint32_t shownBitsAfter;  // the bits 0..3, 5..10, 13, 14 the setter leaves, from 0x0
};

class FlagSetters : public ::testing::TestWithParam<SetterCase> {};

TEST_P(FlagSetters, ChangeOnlyTheirBits) {
  const auto& c = GetParam();
  for (std::uint32_t unshown : {0u, kUnshownBits, 0x00010010u}) {
    EXPECT_EQ(c.apply(unshown), unshown | c.shownBitsAfter) << c.name;
  }
}

// Each lambda first sets bits its setter must clear. For example, "brake off" starts with bits
// 0..1 set and must end with 0x0, and "governor" starts with bits 6..7 set and must keep only bit
// 5.
INSTANTIATE_TEST_SUITE_P(
    All, FlagSetters,
    ::testing::Values(
        SetterCase{"brake off",
                   [](std::uint32_t f) { return withBrakeType(f | 0x3, BrakeType::Off); }, 0x0},
        SetterCase{"brake switching",
                   [](std::uint32_t f) { return withBrakeType(f | 0x2, BrakeType::Switching); },
                   0x1},
        SetterCase{"brake proportional",
                   [](std::uint32_t f) { return withBrakeType(f, BrakeType::Proportional); }, 0x3},
        SetterCase{"battery nimh",
                   [](std::uint32_t f) { return withBatteryType(f | 0xC, BatteryType::NiMh); },
                   0x0},
        SetterCase{"battery lipo",
                   [](std::uint32_t f) { return withBatteryType(f | 0x8, BatteryType::LiPo); },
                   0x4},
        SetterCase{"battery lifepo",
                   [](std::uint32_t f) { return withBatteryType(f | 0x4, BatteryType::LiFePo); },
                   0x8},
        SetterCase{"governor off",
                   [](std::uint32_t f) { return withGovernorType(f | 0xE0, GovernorType::Off); },
                   0x0},
        SetterCase{
            "governor",
            [](std::uint32_t f) { return withGovernorType(f | 0xC0, GovernorType::Governor); },
            0x20},
        SetterCase{
            "governor store",
            [](std::uint32_t f) { return withGovernorType(f | 0x80, GovernorType::GovernorStore); },
            0x60},
        SetterCase{"auto timing on", [](std::uint32_t f) { return withBit(f, kAutoTiming, true); },
                   0x200},
        SetterCase{"soft start off",
                   [](std::uint32_t f) { return withBit(f | kSoftStart, kSoftStart, false); },
                   0x0}),
    [](const auto& info) {
      // Parameter names may not contain spaces, so spaces become underscores.
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ')
          c = '_';
      return name;
    });

// These are the single bits 8, 9, 10, 13 and 14, the only shown bits outside the three two-bit
// groups.
TEST(Flags, SingleBitsAreWhereTheWindowLooks) {
  EXPECT_EQ(kUnderVoltage, 0x100u);
  EXPECT_EQ(kAutoTiming, 0x200u);
  EXPECT_EQ(kReverseRotation, 0x400u);
  EXPECT_EQ(kForwardReverse, 0x2000u);
  EXPECT_EQ(kSoftStart, 0x4000u);
}

}  // namespace
}  // namespace trimwerk::params::flagbits
