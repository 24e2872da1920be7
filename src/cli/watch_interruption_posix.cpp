// The watch's interruption on POSIX systems: a handler for SIGINT and SIGTERM that only notes them,
// and poll() on the watch's descriptor.
#include <poll.h>

#include <csignal>

#include "cli/watch_interruption.h"

namespace trimwerk::cli {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void onInterrupt(int) {
  gInterrupted = 1;
}

}  // namespace

WatchInterruption::WatchInterruption() {
  gInterrupted = 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

WatchInterruption::~WatchInterruption() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

bool WatchInterruption::requested() const {
  return gInterrupted != 0;
}

bool waitUntilReadable(int descriptor, std::chrono::milliseconds limit) {
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, static_cast<int>(limit.count())) > 0;
}

}  // namespace trimwerk::cli
