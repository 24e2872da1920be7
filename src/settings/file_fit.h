// Whether a settings file fits an ESC: the one rule by which the window opens a file, trimwerk-cli
// writes one, and a backup is offered as the way back. A block of another family, size or form
// would put values into words the ESC keeps for something else.
#pragma once

#include <cstdint>

#include "params/esc_type.h"
#include "settings/settings_file.h"

namespace trimwerk::settings {

// An ESC as a file must match it: its type, and the form (blockLength) it keeps its settings in.
struct EscForm {
  params::EscType type;
  std::uint16_t blockLength = 0;
  bool operator==(const EscForm&) const = default;
};

// The ESC the file's records name, with the form of the file's block.
EscForm escFormOf(const SettingsFile& file);

// The same family and size, and the same block form.
bool fitsEsc(const SettingsFile& file, const EscForm& esc);

}  // namespace trimwerk::settings
