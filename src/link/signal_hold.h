// Holds the user's interrupt, hang-up and termination signals while the ESC's settings page is
// being rewritten: a store cut short leaves an erased page. A signal that arrives meanwhile is
// only noted, and raised again as the hold ends, so it then does what it would have done.
#pragma once

#include <array>
#include <csignal>

namespace trimwerk::link {

class SignalHold {
 public:
  SignalHold();   // notes SIGINT, SIGTERM and SIGHUP instead of acting on them
  ~SignalHold();  // restores their handling, then raises each one that was noted
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

  static constexpr std::array<int, 3> kHeldSignals{SIGINT, SIGTERM, SIGHUP};

 private:
  std::array<struct sigaction, kHeldSignals.size()> previous_{};
  std::array<bool, kHeldSignals.size()> installed_{};
};

}  // namespace trimwerk::link
