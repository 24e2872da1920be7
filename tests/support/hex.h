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

// Spaces and newlines are dropped before decoding, so a table such as "50 00\n04" yields three
// bytes; any other character reaches decodeHexDigits, and a failed decoding throws with its
// problem text.
inline std::vector<std::uint8_t> bytesFromHex(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != '\n')
      digits += c;
  }
  settings::HexDecoding decoded = settings::decodeHexDigits(digits);
  if (!decoded.ok())
    throw std::invalid_argument("test image: " + decoded.problem);
  return std::move(decoded.bytes);
}

template <typename Bytes>
std::string hexFromBytes(const Bytes& bytes) {
  // Views the container's contiguous bytes as a span and writes each byte's hex with one space
  // between.
  return settings::hexBytes(std::span<const std::uint8_t>(std::data(bytes), std::size(bytes)), " ");
}

}  // namespace trimwerk::testing
