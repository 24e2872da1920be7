/*
 * Bounds-checked little-endian access to byte spans, which serves every named word of the settings
 * block.
 */
#include "params/little_endian.h"

namespace trimwerk::params {
namespace {

bool fits(std::size_t size, std::size_t offset, std::size_t width) {
  // Rejects any width other than 1, 2 or 4. Testing offset <= size first means size - offset
  // cannot wrap.
  return (width == 1 || width == 2 || width == 4) && offset <= size && width <= size - offset;
}

}  // namespace

std::optional<std::uint32_t> readLittleEndian(std::span<const std::uint8_t> bytes,
                                              std::size_t offset, std::size_t width) {
  if (!fits(bytes.size(), offset, width))
    return std::nullopt;
  std::uint32_t value = 0;
  // Goes from the highest byte down: bytes 0x34 0x12 at the offset give 0x1234.
  for (std::size_t i = width; i-- > 0;)
    value = (value << 8) | bytes[offset + i];
  return value;
}

bool writeLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                       std::uint32_t value) {
  if (!fits(bytes.size(), offset, width))
    return false;
  for (std::size_t i = 0; i < width; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
  return true;
}

}  // namespace trimwerk::params
