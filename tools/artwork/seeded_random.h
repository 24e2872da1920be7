// Random numbers that come out the same on every machine and library: the Mersenne Twister's
// sequence is fixed by the C++ standard, while the standard distributions are not, so the
// conversion to a fraction is done here.
#pragma once

#include <cstdint>
#include <random>

namespace artwork {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

  // Result: a fraction in [0, 1) with 24 bits of resolution.
  double fraction() { return static_cast<double>(engine_() >> 8) / 16777216.0; }

 private:
  std::mt19937 engine_;
};

}  // namespace artwork
