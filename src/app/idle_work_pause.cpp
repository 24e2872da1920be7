#include "app/idle_work_pause.h"

#include <thread>

namespace trimwerk::app {

IdleWorkPause::IdleWorkPause(Sleep sleep, std::function<Clock::time_point()> now)
    : sleep_(std::move(sleep)), now_(std::move(now)) {}

IdleWorkPause::IdleWorkPause()
    : IdleWorkPause([](Clock::time_point until) { std::this_thread::sleep_until(until); },
                    [] { return Clock::now(); }) {}

void IdleWorkPause::pause(std::chrono::milliseconds duration) {
  const Clock::time_point end = now_() + duration;
  while (!jobs_.empty() && end - now_() >= kJobRoom) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
  }
  sleep_(end);
}

void IdleWorkPause::runRemainingJobs() {
  while (!jobs_.empty()) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
  }
}

}  // namespace trimwerk::app
