/*
 * Computes, stores and checks the block's checksum. Both the checksum word and the covered length
 * follow from blockLength, so the block's form must be set before storeChecksum runs.
 */
#include "params/checksum.h"

namespace trimwerk::params {

U32Field checksumField(const EscParameterBlock& block) {
  return block.isExtendedForm() ? field::settingsChecksumExtended : field::settingsChecksumStandard;
}

// The checksum follows right behind the bytes it covers.
std::size_t checksumCoveredLength(const EscParameterBlock& block) {
  return checksumField(block).offset;
}

std::uint32_t storedChecksum(const EscParameterBlock& block) {
  return block.get(checksumField(block));
}

std::uint32_t computeChecksum(const EscParameterBlock& block) {
  const std::size_t covered = checksumCoveredLength(block);
  std::uint32_t sum = 0;
  for (std::size_t offset = 0; offset < covered; offset += 2)
    sum += block.get(U16Field{offset});
  // For a standard block that holds only blockLength 80, the 38 covered words sum to 80 and the
  // result is 0xFFFFFFAF.
  return ~sum;
}

void storeChecksum(EscParameterBlock& block) {
  block.set(checksumField(block), computeChecksum(block));
}

bool checksumMatches(const EscParameterBlock& block) {
  return storedChecksum(block) == computeChecksum(block);
}

}  // namespace trimwerk::params
