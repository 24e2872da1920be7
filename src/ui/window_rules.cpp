/*
 * Answers two yes-or-no questions of the client area, one from an ESC type code and one from a
 * control id and whether a session is open.
 */
#include "ui/window_rules.h"

#include "params/esc_type.h"

namespace trimwerk::ui {

bool storeAdjustmentsActs(std::uint32_t escTypeCode) {
  return params::EscType::fromTypeCode(escTypeCode).isKnown();
}

bool labelIsGrey(int controlId, bool sessionOpen) {
  if (sessionOpen)
    return false;
  return (controlId >= 201 && controlId <= 205) || (controlId >= 224 && controlId <= 229);
}

}  // namespace trimwerk::ui
