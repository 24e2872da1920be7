// The pause function the program uses (a real sleep), wrapped so that a benchmark knows the floor
// of what it measures: the sum of the pauses the link asked for. It also keeps how long the sleeps
// really took, which tells the scheduler's share of the overhead apart from the link's own.
#pragma once

#include <chrono>

#include "link/hid_transport.h"

namespace trimwerk::bench {

enum class PauseMode {
  Sleep,      // as the program does
  CountOnly,  // no waiting: what is left is the link's own work
};

class PauseMeter {
 public:
  explicit PauseMeter(PauseMode mode = PauseMode::Sleep) : mode_(mode) {}

  // A pause function that sleeps for the asked duration (unless counting only) and adds it to this
  // meter. The meter must outlive every copy of the function.
  link::PauseFunction pauseFunction();

  // The sum of the pauses asked for since the last reset.
  std::chrono::nanoseconds requested() const { return requested_; }
  // The time the sleeps took, measured around each one, since the last reset.
  std::chrono::nanoseconds slept() const { return slept_; }
  // The number of pauses since the last reset.
  long long count() const { return count_; }

  void reset();

 private:
  void pause(std::chrono::milliseconds duration);

  PauseMode mode_;
  std::chrono::nanoseconds requested_{0};
  std::chrono::nanoseconds slept_{0};
  long long count_ = 0;
};

}  // namespace trimwerk::bench
