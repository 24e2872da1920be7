// The settings block's checksum. It covers bytes 0..75 of the standard form and 0..87 of the
// extended form (blockLength 92; every other length counts as standard) and sits right behind them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "params/esc_parameter_block.h"

namespace trimwerk::params {

// The word the checksum is kept in for this block's form: offset 88 (extended) or 76 (standard).
U32Field checksumField(const EscParameterBlock& block);

// Number of bytes the checksum covers for this block's form: 88 or 76.
std::size_t checksumCoveredLength(const EscParameterBlock& block);

// The checksum the block holds in the word of its form.
std::uint32_t storedChecksum(const EscParameterBlock& block);

// The 16-bit little-endian words of the covered bytes summed into 32 bits (carries are not
// folded back), then complemented.
std::uint32_t computeChecksum(const EscParameterBlock& block);

// Computes the checksum and stores it in the word of the block's form.
void storeChecksum(EscParameterBlock& block);

// The stored checksum equals the one computed over the block's form.
bool checksumMatches(const EscParameterBlock& block);

}  // namespace trimwerk::params
