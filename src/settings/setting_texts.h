// The settings rows' labels that are not in the string table (the rows name the others by their
// res::TextId).
#pragma once

#include <string_view>

namespace trimwerk::settings {

// Labels that read the same in every language: the settings' own, which the window's labels show
// too.
inline constexpr std::u16string_view kIPartLabel = u"I-Anteil";    // ORCA's word 42
inline constexpr std::u16string_view kRiCompLabel = u"Ri.-Comp.";  // the others' word 42
inline constexpr std::u16string_view kSlewRatePosLabel = u"Slewrate Pos.";
inline constexpr std::u16string_view kSlewRateNegLabel = u"Slewrate Neg.";

}  // namespace trimwerk::settings
