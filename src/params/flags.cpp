/*
 * Reads and rewrites the three multi-bit options of the flags word, and picks the cut-off word
 * that matches the battery bits. Each with* helper first clears its option's whole mask and then
 * sets the bits of the chosen type, so every other bit stays as it was.
 */
#include "params/flags.h"

namespace trimwerk::params::flagbits {
namespace {

constexpr std::uint32_t kBrakeOn = 0x1;  // bit 0: any brake
constexpr std::uint32_t kBrakeSwitching = kBrakeOn;
constexpr std::uint32_t kBrakeProportional = kBrakeOn | 0x2;

constexpr std::uint32_t kBatteryLiPo = 0x4;
constexpr std::uint32_t kBatteryLiFePo = 0x8;

constexpr std::uint32_t kGovernorOn = 0x20;  // bit 5: any governor
constexpr std::uint32_t kGovernorStore = kGovernorOn | 0x40;

}  // namespace

BrakeType brakeType(std::uint32_t flags) {
  if (!isSet(flags, kBrakeOn))
    return BrakeType::Off;
  // With bit 0 set, only both bits give proportional: flags 0x3 reads as Proportional, 0x1 as
  // Switching.
  return (flags & kBrakeBits) == kBrakeProportional ? BrakeType::Proportional
                                                    : BrakeType::Switching;
}

std::uint32_t withBrakeType(std::uint32_t flags, BrakeType type) {
  flags &= ~kBrakeBits;
  if (type == BrakeType::Switching)
    flags |= kBrakeSwitching;
  if (type == BrakeType::Proportional)
    flags |= kBrakeProportional;
  return flags;
}

BatteryType batteryType(std::uint32_t flags) {
  switch (flags & kBatteryBits) {
    case 0:
      return BatteryType::NiMh;
    case kBatteryLiFePo:
      return BatteryType::LiFePo;
    default:  // bit 2 alone, or both bits, which an ESC may hold
      return BatteryType::LiPo;
  }
}

std::uint32_t withBatteryType(std::uint32_t flags, BatteryType type) {
  flags &= ~kBatteryBits;
  if (type == BatteryType::LiPo)
    flags |= kBatteryLiPo;
  if (type == BatteryType::LiFePo)
    flags |= kBatteryLiFePo;
  return flags;
}

GovernorType governorType(std::uint32_t flags) {
  if (!isSet(flags, kGovernorOn))
    return GovernorType::Off;
  // Flags 0x60 read as GovernorStore, while 0x20 and 0xA0 read as Governor, since 0xA0 & 0x60 is
  // only 0x20.
  return (flags & kGovernorStore) == kGovernorStore ? GovernorType::GovernorStore
                                                    : GovernorType::Governor;
}

std::uint32_t withGovernorType(std::uint32_t flags, GovernorType type) {
  // The mask takes in bit 7 as well, so flags 0xA0 set to Governor become 0x20.
  flags &= ~kGovernorBits;
  if (type == GovernorType::Governor)
    flags |= kGovernorOn;
  if (type == GovernorType::GovernorStore)
    flags |= kGovernorStore;
  return flags;
}

U16Field cutoffFieldFor(std::uint32_t flags) {
  switch (batteryType(flags)) {
    case BatteryType::NiMh:
      return field::cutoffNiMh;
    case BatteryType::LiFePo:
      return field::cutoffLiFePo;
    case BatteryType::LiPo:
      break;
  }
  // LiPo, and any value outside the three enumerators, ends here at the LiPo word.
  return field::cutoffLiPo;
}

}  // namespace trimwerk::params::flagbits
