// String-table ids of the texts the settings rows name. The table itself lives in src/res; these
// ids are what a row hands to whoever shows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace trimwerk::settings {

// Labels that read the same in every language: the settings' own, which the window's labels show
// too.
inline constexpr std::u16string_view kIPartLabel = u"I-Anteil";    // ORCA's word 42
inline constexpr std::u16string_view kRiCompLabel = u"Ri.-Comp.";  // the others' word 42
inline constexpr std::u16string_view kSlewRatePosLabel = u"Slewrate Pos.";
inline constexpr std::u16string_view kSlewRateNegLabel = u"Slewrate Neg.";

}  // namespace trimwerk::settings
