// The option bits of the block's flags word. Every helper changes only the bits it names, so the
// bits the window does not show (4, 11, 12, 15..31) keep whatever the ESC or the defaults put
// there.
#pragma once

#include <cstdint>

#include "params/esc_parameter_block.h"

namespace trimwerk::params::flagbits {

// Single option bits.
inline constexpr std::uint32_t kUnderVoltage = 1u << 8;
inline constexpr std::uint32_t kAutoTiming = 1u << 9;  // set: auto timing; clear: fixed timing
inline constexpr std::uint32_t kReverseRotation = 1u << 10;
inline constexpr std::uint32_t kForwardReverse = 1u << 13;  // TALON, VESTA Zev
inline constexpr std::uint32_t kSoftStart = 1u << 14;       // TALON, VESTA Zev

// The bits of the three multi-bit options.
inline constexpr std::uint32_t kBrakeBits = 0x3;      // bits 0..1
inline constexpr std::uint32_t kBatteryBits = 0xC;    // bits 2..3
inline constexpr std::uint32_t kGovernorBits = 0xE0;  // bits 5..7

// The three multi-bit options, as the window's list indices (item 0, 1, 2 of each list).
enum class BrakeType { Off = 0, Switching = 1, Proportional = 2 };
enum class BatteryType { NiMh = 0, LiPo = 1, LiFePo = 2 };
enum class GovernorType { Off = 0, Governor = 1, GovernorStore = 2 };

// Bits 0..1: bit 0 clear is off whatever bit 1 holds; bit 0 alone switching; both proportional.
BrakeType brakeType(std::uint32_t flags);
std::uint32_t withBrakeType(std::uint32_t flags, BrakeType type);

// Bits 2..3: 0 NiMh/NiCd; bit 3 alone LiFePo; bit 2 set (alone or with bit 3) LiPo.
BatteryType batteryType(std::uint32_t flags);
std::uint32_t withBatteryType(std::uint32_t flags, BatteryType type);

// Bits 5..7: bit 5 clear is off; bits 5 and 6 "Governor Store"; bit 5 alone "Governor". Setting a
// type always clears bit 7.
GovernorType governorType(std::uint32_t flags);
std::uint32_t withGovernorType(std::uint32_t flags, GovernorType type);

inline bool isSet(std::uint32_t flags, std::uint32_t bit) {
  return (flags & bit) != 0;
}
inline std::uint32_t withBit(std::uint32_t flags, std::uint32_t bit, bool on) {
  return on ? (flags | bit) : (flags & ~bit);
}

// The per-cell cut-off word that matches the battery type bits.
U16Field cutoffFieldFor(std::uint32_t flags);

}  // namespace trimwerk::params::flagbits
