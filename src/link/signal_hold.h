// Holds the requests from outside to end the program (on POSIX systems the signals SIGINT,
// SIGTERM, SIGHUP and SIGQUIT; on Windows the console's Ctrl+C, Ctrl+Break, close, log-off and
// shut-down events) while the ESC's settings page is rewritten and until the user has been told
// how that ended: a store cut short leaves an erased page, and an outcome nobody heard of leaves
// the user guessing what the ESC holds. A request that arrives meanwhile is only noted.
//
// Holds nest: the store holds from the erase to the read-back, and its caller holds around the
// store and its report. When the outermost hold ends, each noted request does what it would have
// done without the hold (the program's own handling of it, else the system's), unless the caller
// took them over to end the program its own way (trimwerk-cli, with the request's exit status
// after its JSON document).
//
// The platform's part lives in signal_hold_posix.cpp and signal_hold_windows.cpp; nothing above
// it knows signals or console events.
#pragma once

#include <optional>
#include <string>

namespace trimwerk::link {

// A request from outside to end the program.
struct StopRequest {
  int number = 0;      // the platform's own number for it: the signal's, or the console event's
  std::string name;    // as the user knows it: "SIGTERM", "Ctrl+C"
  int exitStatus = 0;  // what a program that ends on it returns: 128 + the signal's number, or
                       // Windows' STATUS_CONTROL_C_EXIT
};

// The request the platform's `number` stands for.
StopRequest stopRequestFor(int number);

class SignalHold {
 public:
  SignalHold();   // from now on the requests are noted, not acted on
  ~SignalHold();  // the outermost hold's end acts on each request noted and not taken over
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

  // The first request noted since the outermost hold began; nullopt when none came.
  std::optional<StopRequest> noted() const;
  // Takes over every request noted so far and returns the first: the hold's end acts on none of
  // them, and the caller ends the program as that one asks.
  std::optional<StopRequest> takeNoted();

  // Whether a hold is in force now.
  static bool active();
};

}  // namespace trimwerk::link
