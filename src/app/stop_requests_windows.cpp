// The watch on Windows. The window program learns of the session's end from Qt (requested_end.cpp);
// here come the console's events, which reach it when it runs with a console (started from one
// that it shares): Ctrl+C, Ctrl+Break, the console's close, log-off and shut-down. The system calls
// the handler on a thread of its own; the handler hands the event to the event loop and, for the
// events after which the system ends the process anyway (close, log-off, shut-down), waits until
// the loop has kept the changes not stored, or until shortly before the system stops waiting.
#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/stop_requests.h"
#include "app/stop_requests_windows.h"
#include "link/signal_hold_windows.h"

namespace trimwerk::app {
namespace {

// The system gives a process five seconds after these events; the handler lets it go before.
constexpr std::chrono::milliseconds kEndingEventWait{4000};
// How often an event that came while a store holds the requests looks again whether it may act.
constexpr std::chrono::milliseconds kHeldRetry{50};

// The process's one handler and the watch it serves, if any. Registered with the first watch and
// kept: taking it out while the system may run it on another thread could disturb the system's
// walk through its handlers.
struct WatchState {
  std::mutex mutex;
  std::condition_variable handled;
  StopRequestWatch::Handler handler;  // empty while no watch lives
  QPointer<QObject> receiver;         // lives in the event loop's thread
  bool registered = false;
  unsigned long long delivered = 0;   // events the loop has taken care of
};

WatchState& watchState() {
  static auto* state = new WatchState;  // never destroyed: a system thread may still use it
  return *state;
}

bool endsProcess(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// In the event loop: the watch's handler takes the event. One that came before a store began and
// reaches the loop of one of its boxes waits for the store's end, as one that came during it.
void deliver(DWORD event) {
  WatchState& state = watchState();
  if (link::SignalHold::active()) {
    if (state.receiver)
      QTimer::singleShot(kHeldRetry, state.receiver.data(), [event] { deliver(event); });
    return;
  }
  StopRequestWatch::Handler handler;
  {
    std::lock_guard lock(state.mutex);
    handler = state.handler;
  }
  if (handler)
    handler(link::stopRequestFor(static_cast<int>(event)));
  std::lock_guard lock(state.mutex);
  ++state.delivered;
  state.handled.notify_all();
}

bool takeEvent(DWORD event) {
  // A store in progress holds the event first, whichever handler the system calls first; taken
  // over there, it is not ours to act on.
  if (link::console_events::arrived(event))
    return true;
  WatchState& state = watchState();
  std::unique_lock lock(state.mutex);
  if (!state.handler || !state.receiver)
    return false;  // the system's handling
  const unsigned long long ticket = state.delivered + 1;
  QMetaObject::invokeMethod(state.receiver.data(), [event] { deliver(event); },
                            Qt::QueuedConnection);
  if (endsProcess(event))
    state.handled.wait_for(lock, kEndingEventWait,
                           [&state, ticket] { return state.delivered >= ticket; });
  return true;
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  return takeEvent(event) ? TRUE : FALSE;
}

}  // namespace

bool console_stop::arrived(unsigned long event) {
  return takeEvent(event);
}

struct StopRequestWatch::Platform {
  QObject receiver;
};

StopRequestWatch::StopRequestWatch(Handler handler) : platform_(std::make_unique<Platform>()) {
  WatchState& state = watchState();
  std::lock_guard lock(state.mutex);
  state.handler = std::move(handler);
  state.receiver = &platform_->receiver;
  if (!state.registered)
    state.registered = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

StopRequestWatch::~StopRequestWatch() {
  WatchState& state = watchState();
  std::lock_guard lock(state.mutex);
  state.handler = nullptr;
  state.receiver = nullptr;
  state.handled.notify_all();
}

}  // namespace trimwerk::app
