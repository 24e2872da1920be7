#include "params/flags.h"

namespace trimwerk::params::flagbits {
namespace {

constexpr std::uint32_t kBrakeMask = 0x3;
constexpr std::uint32_t kBrakeSwitching = 0x1;
constexpr std::uint32_t kBrakeProportional = 0x3;

constexpr std::uint32_t kBatteryMask = 0xC;
constexpr std::uint32_t kBatteryLiPo = 0x4;
constexpr std::uint32_t kBatteryLiFePo = 0x8;

constexpr std::uint32_t kGovernorMask = 0xE0;
constexpr std::uint32_t kGovernorOn = 0x20;
constexpr std::uint32_t kGovernorStore = 0x60;

}  // namespace

BrakeType brakeType(std::uint32_t flags) {
  if ((flags & 0x1) == 0)
    return BrakeType::Off;
  return (flags & 0x2) != 0 ? BrakeType::Proportional : BrakeType::Switching;
}

std::uint32_t withBrakeType(std::uint32_t flags, BrakeType type) {
  flags &= ~kBrakeMask;
  if (type == BrakeType::Switching)
    flags |= kBrakeSwitching;
  if (type == BrakeType::Proportional)
    flags |= kBrakeProportional;
  return flags;
}

BatteryType batteryType(std::uint32_t flags) {
  switch (flags & kBatteryMask) {
    case 0:
      return BatteryType::NiMh;
    case kBatteryLiFePo:
      return BatteryType::LiFePo;
    default:  // bit 2 alone, or both bits, which an ESC may hold
      return BatteryType::LiPo;
  }
}

std::uint32_t withBatteryType(std::uint32_t flags, BatteryType type) {
  flags &= ~kBatteryMask;
  if (type == BatteryType::LiPo)
    flags |= kBatteryLiPo;
  if (type == BatteryType::LiFePo)
    flags |= kBatteryLiFePo;
  return flags;
}

GovernorType governorType(std::uint32_t flags) {
  if ((flags & 0x20) == 0)
    return GovernorType::Off;
  return (flags & 0x40) != 0 ? GovernorType::GovernorStore : GovernorType::Governor;
}

std::uint32_t withGovernorType(std::uint32_t flags, GovernorType type) {
  flags &= ~kGovernorMask;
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
  return field::cutoffLiPo;
}

}  // namespace trimwerk::params::flagbits
