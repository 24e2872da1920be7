#include "params/checksum.h"

namespace trimwerk::params {

std::size_t checksumCoveredLength(const EscParameterBlock& block) {
  return block.isExtendedForm() ? field::settingsChecksumExtended.offset
                                : field::settingsChecksumStandard.offset;
}

std::uint32_t computeChecksum(const EscParameterBlock& block) {
  const std::size_t covered = checksumCoveredLength(block);
  std::uint32_t sum = 0;
  for (std::size_t offset = 0; offset < covered; offset += 2)
    sum += block.get(U16Field{offset});
  return ~sum;
}

void storeChecksum(EscParameterBlock& block) {
  const U32Field target =
      block.isExtendedForm() ? field::settingsChecksumExtended : field::settingsChecksumStandard;
  block.set(target, computeChecksum(block));
}

bool checksumMatches(const EscParameterBlock& block) {
  const U32Field stored =
      block.isExtendedForm() ? field::settingsChecksumExtended : field::settingsChecksumStandard;
  return block.get(stored) == computeChecksum(block);
}

}  // namespace trimwerk::params
