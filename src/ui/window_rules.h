// Small decisions of the client area that the Qt layer asks for.
#pragma once

#include <cstdint>

namespace trimwerk::ui {

// "Store adjustments" writes the block only for an ESC of a known family (ORCA, TALON,
// VESTA Zev); for any other family code the click does nothing.
bool storeAdjustmentsActs(std::uint32_t escTypeCode);

// Labels 201 ... 205 (beside the check boxes and radio buttons) and 224 ... 229 (firmware
// information) are drawn grey while no session is open; every other label is white.
bool labelIsGrey(int controlId, bool sessionOpen);

}  // namespace trimwerk::ui
