// What `watch` needs of the platform: to learn that the user ended it, and to wait for a device
// watch's descriptor. One file per platform (watch_interruption_posix.cpp, _windows.cpp).
#pragma once

#include <chrono>

namespace trimwerk::cli {

// While it lives, the requests that end a watch end it instead of the program: SIGINT and SIGTERM
// on POSIX systems, Ctrl+C and Ctrl+Break on Windows. The handling from before comes back with
// its end. One at a time.
class WatchInterruption {
 public:
  WatchInterruption();
  ~WatchInterruption();
  WatchInterruption(const WatchInterruption&) = delete;
  WatchInterruption& operator=(const WatchInterruption&) = delete;

  // Whether such a request came since it was made.
  bool requested() const;
};

// Waits at most `limit` for `descriptor` (a device watch's eventDescriptor()) to become readable;
// true when it did. Where watches have no descriptors (Windows) it only waits.
bool waitUntilReadable(int descriptor, std::chrono::milliseconds limit);

}  // namespace trimwerk::cli
