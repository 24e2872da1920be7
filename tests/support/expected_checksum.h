// The settings block's checksum worked out the long way, as a test's own expectation: the
// little-endian 16-bit words in front of the checksum added up in 32 bits, then complemented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace trimwerk::testing {

inline std::uint32_t expectedChecksum(std::span<const std::uint8_t> bytes, std::size_t covered) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < covered; i += 2)
    sum += bytes[i] | (bytes[i + 1] << 8);
  return ~sum;
}

}  // namespace trimwerk::testing
