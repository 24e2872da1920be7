// The ESC's type word (EscTypeCode) and the three families it names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace trimwerk::params {

// ESC families by the family code of the EscTypeCode.
inline constexpr std::uint16_t kFamilyOrca = 100;
inline constexpr std::uint16_t kFamilyTalon = 200;
inline constexpr std::uint16_t kFamilyVestaZev = 300;
inline constexpr std::array<std::uint16_t, 3> kKnownFamilies{kFamilyOrca, kFamilyTalon,
                                                             kFamilyVestaZev};

// The family's name as the program shows it everywhere (the window's title, files, trimwerk-cli):
// "ORCA", "TALON", "VESTA Zev"; empty for any other code.
constexpr std::string_view familyName(std::uint16_t familyCode) {
  switch (familyCode) {
    case kFamilyOrca:
      return "ORCA";
    case kFamilyTalon:
      return "TALON";
    case kFamilyVestaZev:
      return "VESTA Zev";
    default:
      return {};
  }
}

// EscTypeCode: family code in bits 12..23, size number (a current rating) in bits 0..11.
inline constexpr std::uint16_t familyCode(std::uint32_t escTypeCode) {
  return static_cast<std::uint16_t>((escTypeCode >> 12) & 0xFFF);
}
inline constexpr std::uint16_t sizeNumber(std::uint32_t escTypeCode) {
  return static_cast<std::uint16_t>(escTypeCode & 0xFFF);
}

// The family code and size number, as every setting's range depends on them. Family 0 (no ESC, or
// a session that was reset) is served by no setting.
struct EscType {
  std::uint16_t family = 0;
  std::uint16_t size = 0;

  static constexpr EscType fromTypeCode(std::uint32_t escTypeCode) {
    return EscType{familyCode(escTypeCode), sizeNumber(escTypeCode)};
  }
  constexpr bool isOrca() const { return family == kFamilyOrca; }
  constexpr bool isTalon() const { return family == kFamilyTalon; }
  constexpr bool isVestaZev() const { return family == kFamilyVestaZev; }
  constexpr bool isTalonOrVesta() const { return isTalon() || isVestaZev(); }
  constexpr bool isKnown() const { return isOrca() || isTalonOrVesta(); }
  // The same family and size: what backups and settings files are kept and matched by.
  constexpr bool operator==(const EscType&) const = default;
};

}  // namespace trimwerk::params
