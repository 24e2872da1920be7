// Which of the three ESC families an EscTypeCode names. Every window decision compares the family
// code with 100, 200 and 300 exactly; any other code (0 once the session is reset) is served by
// no editor.
#pragma once

#include <cstdint>

#include "link/adapter_session.h"

namespace trimwerk::ui {

inline bool isOrca(std::uint32_t escTypeCode) {
  return familyCode(escTypeCode) == kFamilyOrca;
}

inline bool isTalon(std::uint32_t escTypeCode) {
  return familyCode(escTypeCode) == kFamilyTalon;
}

inline bool isTalonOrVesta(std::uint32_t escTypeCode) {
  const std::uint16_t family = familyCode(escTypeCode);
  return family == kFamilyTalon || family == kFamilyVestaZev;
}

// ORCA, TALON or VESTA Zev.
inline bool isKnownFamily(std::uint32_t escTypeCode) {
  return isOrca(escTypeCode) || isTalonOrVesta(escTypeCode);
}

}  // namespace trimwerk::ui
