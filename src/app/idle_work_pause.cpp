/*
 * Runs queued jobs, oldest first, in the waiting time of a pause, then sleeps until the pause's
 * end.
 */
#include "app/idle_work_pause.h"

#include <memory>

#include "link/real_pause.h"

namespace trimwerk::app {

IdleWorkPause::IdleWorkPause(Sleep sleep, std::function<Clock::time_point()> now)
    : sleep_(std::move(sleep)), now_(std::move(now)) {}

IdleWorkPause::IdleWorkPause()
    : IdleWorkPause([](Clock::time_point until) { link::sleepUntil(until); },
                    [] { return Clock::now(); }) {}

IdleWorkPause IdleWorkPause::waitingBy(std::function<void(std::chrono::milliseconds)> wait) {
  auto now = std::make_shared<Clock::time_point>();
  return IdleWorkPause(
      [now, wait = std::move(wait)](Clock::time_point until) {
        // The shared clock moves only here. A 20 ms pause at time t passes 20 ms to wait and sets
        // the clock to t+20, so the jobs before it see no time pass.
        wait(std::chrono::duration_cast<std::chrono::milliseconds>(until - *now));
        *now = until;
      },
      [now] { return *now; });
}

void IdleWorkPause::pause(std::chrono::milliseconds duration) {
  const Clock::time_point end = now_() + duration;
  // The time left is checked before each job. With 20 ms left and kJobRoom at 10 ms, jobs start
  // until less than 10 ms remains.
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
