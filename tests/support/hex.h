// Byte images for tests, written the way they are read in a table: "50 00 04 01 ...".
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "settings/number_text.h"

namespace trimwerk::testing {

inline std::vector<std::uint8_t> bytesFromHex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\n')
      continue;
    const int nibble = settings::hexDigitValue(c);
    if (nibble < 0)
      throw std::invalid_argument("not a hex digit in test image");
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + nibble));
      high = -1;
    }
  }
  if (high >= 0)
    throw std::invalid_argument("odd number of hex digits in test image");
  return bytes;
}

template <typename Bytes>
std::string hexFromBytes(const Bytes& bytes) {
  return settings::hexBytes(std::span<const std::uint8_t>(std::data(bytes), std::size(bytes)), " ");
}

}  // namespace trimwerk::testing
