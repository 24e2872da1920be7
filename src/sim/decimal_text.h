// Numbers in messages and file names, in plain decimal whatever the C locale says.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace trimwerk::sim {

inline std::string decimalText(std::uint64_t value) {
  char buffer[24];  // 2^64 has 20 digits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace trimwerk::sim
