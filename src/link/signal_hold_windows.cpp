// The hold on Windows. A console program learns of Ctrl+C, Ctrl+Break, the console's close, log-off
// and shut-down through the handlers registered with SetConsoleCtrlHandler, which the system calls
// on a thread of its own, newest first, until one says it handled the event; after the last, its
// own handler ends the process (a closed console ends it in any case once the handlers return).
//
// During a hold our handler notes the event and keeps the system's thread waiting until the hold
// no longer needs it: until the caller takes the event over (the handler then says it handled it),
// or until the outermost hold ends (it then passes the event on, to the program's own handling and
// else to the system's, as if the hold had never been). Registered at the first hold, the handler
// stays for the process's life: taking it out while the system runs it on another thread could
// disturb the system's walk through its handlers. Outside a hold it passes every event on at once.
#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "link/signal_hold.h"
#include "link/signal_hold_windows.h"

namespace trimwerk::link {
namespace {

// What Windows gives as the exit code of a console program that Ctrl+C or a console event ended.
constexpr unsigned long kControlCExit = 0xC000013AUL;

struct WaitingEvent {
  bool decided = false;
  bool handled = false;
};

// The hold is the whole process's. Made once and never destroyed: a handler thread of the system
// may still be on its way out of a wait when the program's statics are torn down.
struct HoldState {
  std::mutex mutex;
  std::condition_variable decided;
  int depth = 0;
  bool registered = false;
  bool anyNoted = false;
  unsigned long first = 0;  // the first event noted since the outermost hold began
  std::vector<std::shared_ptr<WaitingEvent>> waiting;

  // Lets every waiting event go, handled or passed on. Called with the mutex held.
  void decideAll(bool handled) {
    for (const auto& event : waiting) {
      event->decided = true;
      event->handled = handled;
    }
    waiting.clear();
    decided.notify_all();
  }
};

HoldState& holdState() {
  static HoldState* state = new HoldState;
  return *state;
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  return console_events::arrived(event) ? TRUE : FALSE;
}

}  // namespace

bool console_events::arrived(unsigned long event) {
  HoldState& state = holdState();
  std::unique_lock lock(state.mutex);
  if (state.depth == 0)
    return false;
  if (!state.anyNoted) {
    state.anyNoted = true;
    state.first = event;
  }
  const auto waiting = std::make_shared<WaitingEvent>();
  state.waiting.push_back(waiting);
  state.decided.wait(lock, [&waiting] { return waiting->decided; });
  return waiting->handled;
}

StopRequest stopRequestFor(int number) {
  StopRequest request;
  request.number = number;
  request.exitStatus = static_cast<int>(kControlCExit);
  switch (static_cast<DWORD>(number)) {
    case CTRL_C_EVENT:
      request.name = "Ctrl+C";
      break;
    case CTRL_BREAK_EVENT:
      request.name = "Ctrl+Break";
      break;
    case CTRL_CLOSE_EVENT:
      request.name = "closing the console";
      break;
    case CTRL_LOGOFF_EVENT:
      request.name = "logging off";
      break;
    case CTRL_SHUTDOWN_EVENT:
      request.name = "shutting down";
      break;
    default:
      request.name = "console event " + std::to_string(number);
      break;
  }
  return request;
}

SignalHold::SignalHold() {
  HoldState& state = holdState();
  std::lock_guard lock(state.mutex);
  if (state.depth++ == 0)
    state.anyNoted = false;
  if (!state.registered)
    state.registered = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

SignalHold::~SignalHold() {
  HoldState& state = holdState();
  std::lock_guard lock(state.mutex);
  if (--state.depth != 0)
    return;
  // Each event noted and not taken over goes on to the handling it would have had.
  state.decideAll(false);
  state.anyNoted = false;
}

std::optional<StopRequest> SignalHold::noted() const {
  HoldState& state = holdState();
  std::lock_guard lock(state.mutex);
  if (!state.anyNoted)
    return std::nullopt;
  return stopRequestFor(static_cast<int>(state.first));
}

std::optional<StopRequest> SignalHold::takeNoted() {
  HoldState& state = holdState();
  std::lock_guard lock(state.mutex);
  std::optional<StopRequest> first;
  if (state.anyNoted)
    first = stopRequestFor(static_cast<int>(state.first));
  state.anyNoted = false;
  state.decideAll(true);
  return first;
}

bool SignalHold::active() {
  HoldState& state = holdState();
  std::lock_guard lock(state.mutex);
  return state.depth > 0;
}

}  // namespace trimwerk::link
