// Factory settings by model type. Each routine writes its values into the existing block, leaves
// every field it does not name as it was (the ESC's pole count and gear ratio under ORCA, say) and
// finishes with the checksum of the block's form.
#pragma once

#include <cstdint>

#include "params/esc_parameter_block.h"

namespace trimwerk {

enum class ModelType : int { SailPlane = 1, SportsPlane = 2, Helicopter = 3, RcCar = 4 };

// True for the four model types; any other value makes every routine below do nothing.
bool isValidModelType(ModelType type);

// ORCA family (80-byte form).
void applyOrcaDefaults(EscParameterBlock& block, ModelType type);

// TALON and VESTA Zev (80-byte form).
void applyTalonVestaDefaults(EscParameterBlock& block, ModelType type);

// TALON with the 92-byte form: the TALON / VESTA Zev defaults, then the warning limits, which
// depend on the ESC's size number (current rating). capacityWarning keeps its value.
void applyExtendedTalonDefaults(EscParameterBlock& block, ModelType type, std::uint16_t sizeNumber);

}  // namespace trimwerk
