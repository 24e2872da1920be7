// Factory settings by model type. Each routine writes its values into the existing block, leaves
// every field it does not name as it was (the ESC's pole count and gear ratio under ORCA, say) and
// finishes with the checksum of the block's form.
#pragma once

#include <cstdint>

#include "params/esc_parameter_block.h"

namespace trimwerk::params {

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

// Which of the routines above an ESC calls for, as "Load defaults" chooses it (the window and
// trimwerk-cli alike).
enum class DefaultsRoutine { None, Orca, TalonVesta, ExtendedTalon };

// ORCA's for ORCA, the extended one (92-byte form) for a TALON whose ESC firmware version is 4,
// TALON / VESTA Zev's for the other TALONs and VESTA Zev, none for any other family.
DefaultsRoutine defaultsRoutineFor(std::uint32_t escTypeCode, std::uint16_t escFirmwareVersion);

// Runs the routine of defaultsRoutineFor on `block` (the extended one with the ESC's size number)
// and returns which one ran; nothing changes for DefaultsRoutine::None or an invalid model type.
DefaultsRoutine applyDefaultsFor(EscParameterBlock& block, ModelType type,
                                 std::uint32_t escTypeCode, std::uint16_t escFirmwareVersion);

}  // namespace trimwerk::params
