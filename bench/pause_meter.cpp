/*
 * Hands the link a pause function that calls back into this meter. The meter sums the requested
 * durations and counts them, and in Sleep mode also sleeps and adds the time measured around each
 * sleep.
 */
#include "pause_meter.h"

#include <thread>

namespace trimwerk::bench {

link::PauseFunction PauseMeter::pauseFunction() {
  return [this](std::chrono::milliseconds duration) { pause(duration); };
}

void PauseMeter::reset() {
  requested_ = std::chrono::nanoseconds{0};
  slept_ = std::chrono::nanoseconds{0};
  count_ = 0;
}

void PauseMeter::pause(std::chrono::milliseconds duration) {
  requested_ += duration;
  ++count_;
  // When counting only, requested_ grows while slept_ stays at zero.
  if (mode_ == PauseMode::CountOnly)
    return;
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(duration);  // the program's own pause
  slept_ += std::chrono::steady_clock::now() - start;
}

}  // namespace trimwerk::bench
