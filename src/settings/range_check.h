// A whole block checked against the ranges a typed value must keep. A settings file or backup
// with a right checksum can still hold values no field would take (a hand-made file, or an ESC
// set up by other means); both programs look before such a block goes anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "settings/setting_table.h"

namespace trimwerk::settings {

struct OutOfRangeSetting {
  const Setting* setting = nullptr;
  std::uint32_t raw = 0;  // the word as the block holds it
  std::u16string value;   // as the window shows it: "60000mV", "13", "700.00:1"
  std::u16string range;   // what the family allows: "5000..8000 mV", "2, 4 … 32"
};

// The settings of `block` that `type`'s family has and the block's form holds whose value lies
// outside the family's range (the cut-off's range by the block's battery type, the pole count
// even), in the table's order; empty when every value could have been typed. Choices, on/off
// bits and the words the program only carries have no range and are never listed.
std::vector<OutOfRangeSetting> outOfRangeSettings(const params::EscParameterBlock& block,
                                                  params::EscType type);

}  // namespace trimwerk::settings
