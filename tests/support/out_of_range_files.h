// Settings files whose checksum is right but whose words lie outside the family's ranges, as a
// hand-made file or a backup of an ESC set up by other means may hold them. One table for both
// programs: trimwerk-cli refuses to write such a file, the window asks before it loads one.
// Values and ranges are typed from the field table of the window's editors (TALON).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trimwerk::testing {

struct OutOfRangeWord {
  const char* name;
  std::size_t offset;  // of the word in the block
  std::uint16_t word;
  std::string_view key;       // as trimwerk-cli names the setting
  std::u16string_view label;  // as the English window names it
  std::u16string_view shown;  // the value as both show it
  std::u16string_view range;  // what a TALON allows
};

inline constexpr OutOfRangeWord kOutOfRangeWords[] = {
    {"BecVoltage60000", 16, 60000, "bec-voltage", u"BEC voltage", u"60000mV", u"5000..8000 mV"},
    {"PoleCount13", 72, 13, "pole-count", u"Pole count", u"13", u"2, 4 \u2026 32"},
    {"GearRatio65535", 74, 65535, "gear-ratio", u"Gear ratio", u"655.35:1", u"0.00..655.00:1"},
};

}  // namespace trimwerk::testing
