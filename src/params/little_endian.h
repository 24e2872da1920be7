// Little-endian reads and writes on byte buffers. Every access is bounds-checked: a field that
// does not fit the buffer is a caller error that shows up as std::nullopt or false, never as a
// silent zero or a write past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace trimwerk::params {

// Reads `width` (1, 2 or 4) bytes at `offset`; nullopt when they do not fit.
std::optional<std::uint32_t> readLittleEndian(std::span<const std::uint8_t> bytes,
                                              std::size_t offset, std::size_t width);

// Writes the low `width` (1, 2 or 4) bytes of `value` at `offset`; false (and nothing written)
// when they do not fit.
bool writeLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                       std::uint32_t value);

// Shorthands for the common widths; same contract as above.
inline std::optional<std::uint16_t> readU16(std::span<const std::uint8_t> bytes,
                                            std::size_t offset) {
  auto value = readLittleEndian(bytes, offset, 2);
  if (!value)
    return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}
inline std::optional<std::uint32_t> readU32(std::span<const std::uint8_t> bytes,
                                            std::size_t offset) {
  return readLittleEndian(bytes, offset, 4);
}
inline bool writeU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  return writeLittleEndian(bytes, offset, 2, value);
}
inline bool writeU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  return writeLittleEndian(bytes, offset, 4, value);
}

}  // namespace trimwerk::params
