// The requests from outside to end the window program, brought to its event loop: on POSIX
// systems the signals SIGTERM (a log-out, kill), SIGHUP (the terminal it runs in was closed) and
// SIGINT (Ctrl+C in that terminal). SIGQUIT keeps the system's handling: a user who sends it wants
// the program gone at once, with a core dump.
//
// While a store holds the signals (link/signal_hold.h) they wait; once it is over they reach this
// watch like any other. The platform's part lives in stop_requests_posix.cpp.
#pragma once

#include <functional>
#include <memory>

#include "link/signal_hold.h"

namespace trimwerk::app {

class StopRequestWatch {
 public:
  using Handler = std::function<void(const link::StopRequest& request)>;

  // From now on each request calls `handler` from the event loop (in any loop that runs, a
  // message box's too). One watch at a time.
  explicit StopRequestWatch(Handler handler);
  // The requests get the handling they had before.
  ~StopRequestWatch();
  StopRequestWatch(const StopRequestWatch&) = delete;
  StopRequestWatch& operator=(const StopRequestWatch&) = delete;

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};

}  // namespace trimwerk::app
