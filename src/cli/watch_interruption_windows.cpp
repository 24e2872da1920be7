// The watch's interruption on Windows: a console handler that takes Ctrl+C and Ctrl+Break and only
// notes them. The console's close, log-off and shut-down go on to the system, which ends the
// program: a watch has nothing to finish.
#include <windows.h>

#include <atomic>
#include <thread>

#include "cli/watch_interruption.h"

namespace trimwerk::cli {
namespace {

std::atomic<bool> gInterrupted{false};

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  gInterrupted = true;
  return TRUE;
}

}  // namespace

WatchInterruption::WatchInterruption() {
  gInterrupted = false;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

WatchInterruption::~WatchInterruption() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

bool WatchInterruption::requested() const {
  return gInterrupted;
}

bool waitUntilReadable(int, std::chrono::milliseconds limit) {
  std::this_thread::sleep_for(limit);
  return false;
}

}  // namespace trimwerk::cli
