// What differs between two blocks of one ESC type, setting by setting, so that a user sees every
// byte that differs before it is stored or after it was read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "settings/setting_values.h"

namespace trimwerk::settings {

enum class DifferenceGroup {
  Form,     // the blocks have different lengths (80 or 92 bytes)
  Setting,  // a setting the family has
  Opaque,   // a word the family does not show: hidden, opaque or another family's setting
  Checksum,
};

struct Difference {
  DifferenceGroup group = DifferenceGroup::Setting;
  std::string_view key;   // the setting's key; "block-length" and "checksum" for the others
  std::u16string label;   // in the user's language
  std::u16string before;  // the first block's value as the window shows it
  std::u16string after;   // the second block's; "-" where that block's form does not hold it
};

inline constexpr std::string_view kBlockLengthKey = "block-length";
inline constexpr std::string_view kChecksumKey = "checksum";

// The differences of `before` and `after` for an ESC of `type`, in this order: the form, the
// settings of the family in the window's order, then every other word that differs (hidden and
// opaque words, settings of other families), then the checksum. Nothing when both blocks hold the
// same bytes over the longer form.
std::vector<Difference> blockDifferences(const params::EscParameterBlock& before,
                                         const params::EscParameterBlock& after,
                                         params::EscType type, const TextLookup& lookup);

// As blockDifferences, without the checksum: what the settings of two blocks differ in, where one
// of them (the window's) gets its checksum only when it is stored. How a backup is told apart.
std::vector<Difference> valueDifferences(const params::EscParameterBlock& before,
                                         const params::EscParameterBlock& after,
                                         params::EscType type, const TextLookup& lookup);

}  // namespace trimwerk::settings
