// The pause between adapter commands, with the waiting put to use: start-up queues a few pieces of
// window work (polishing the controls), and each pause runs what fits before its end and sleeps
// the rest. The adapter still gets at least the whole pause; the window is then ready sooner once
// the connection is done.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

namespace trimwerk::app {

class IdleWorkPause {
 public:
  using Clock = std::chrono::steady_clock;
  using Sleep = std::function<void(Clock::time_point until)>;

  // `sleep` waits until the given time; `now` tells the time (both replaceable for tests).
  IdleWorkPause(Sleep sleep, std::function<Clock::time_point()> now);
  IdleWorkPause();  // the real clock and a real sleep

  // Waits by `wait` (for the whole pause) on a clock that only moves when it waits, so that every
  // job counts as taking no time: the jobs all run in the first pause that leaves room for one
  // (kJobRoom). For tests that count the pauses instead of sleeping them.
  static IdleWorkPause waitingBy(std::function<void(std::chrono::milliseconds)> wait);

  // Queues a piece of work that must take well below one pause.
  void addJob(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  bool hasJobs() const { return !jobs_.empty(); }

  // Waits `duration`, running queued jobs first while at least `kJobRoom` of it is left.
  void pause(std::chrono::milliseconds duration);

  // Runs every job still queued, at once.
  void runRemainingJobs();

  static constexpr std::chrono::milliseconds kJobRoom{10};

 private:
  Sleep sleep_;
  std::function<Clock::time_point()> now_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace trimwerk::app
