// String-table ids of the texts the settings rows name. The table itself lives in src/res; these
// ids are what a row hands to whoever shows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace trimwerk::settings {

// Texts the window already has.
inline constexpr std::uint16_t kAutoTimingTextId = 204;
inline constexpr std::uint16_t kFixTimingTextId = 205;
inline constexpr std::uint16_t kOffTextId = 15005;
inline constexpr std::uint16_t kSwitchingBrakeTextId = 15008;
inline constexpr std::uint16_t kProportionalBrakeTextId = 15009;

// Texts of the settings themselves.
inline constexpr std::uint16_t kTimingTextId = 16000;
inline constexpr std::uint16_t kOnTextId = 16001;
inline constexpr std::uint16_t kBlockLengthTextId = 16002;
inline constexpr std::uint16_t kBlockVersionTextId = 16003;
inline constexpr std::uint16_t kOtherFlagsTextId = 16004;
inline constexpr std::uint16_t kChecksumTextId = 16005;

// Labels that read the same in every language: the settings' own, which the window's labels show
// too.
inline constexpr std::u16string_view kIPartLabel = u"I-Anteil";    // ORCA's word 42
inline constexpr std::u16string_view kRiCompLabel = u"Ri.-Comp.";  // the others' word 42
inline constexpr std::u16string_view kSlewRatePosLabel = u"Slewrate Pos.";
inline constexpr std::u16string_view kSlewRateNegLabel = u"Slewrate Neg.";

}  // namespace trimwerk::settings
