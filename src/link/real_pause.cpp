/*
 * Sleeps until a steady-clock deadline and reads the clock again after each sleep, so an early
 * wake-up sleeps again for the rest.
 */
#include "link/real_pause.h"

#include <thread>

namespace trimwerk::link {

void sleepUntil(std::chrono::steady_clock::time_point until) {
  for (auto now = std::chrono::steady_clock::now(); now < until;
       now = std::chrono::steady_clock::now())
    std::this_thread::sleep_for(until - now);
}

void sleepAtLeast(std::chrono::milliseconds duration) {
  sleepUntil(std::chrono::steady_clock::now() + duration);
}

}  // namespace trimwerk::link
