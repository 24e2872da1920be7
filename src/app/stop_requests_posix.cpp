// The watch on POSIX systems: a handler may do next to nothing safely, so it writes the signal's
// number into a pipe, and a socket notifier on the pipe's other end brings it to the event loop.
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "app/stop_requests.h"

namespace trimwerk::app {
namespace {

constexpr std::array<int, 3> kWatchedSignals{SIGTERM, SIGHUP, SIGINT};

// The process's one pipe from the handler to the event loop; made with the first watch and kept,
// so that a handler never writes to a descriptor that was closed.
int gPipe[2] = {-1, -1};

void passOn(int signal) {
  const int savedErrno = errno;
  const auto number = static_cast<unsigned char>(signal);
  // A full pipe holds requests enough already.
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &number, 1);
  errno = savedErrno;
}

bool openPipe() {
  if (gPipe[0] >= 0)
    return true;
  return pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

// The first request waiting in the pipe, if any; the pipe is empty afterwards.
int drainPipe() {
  int first = 0;
  unsigned char number = 0;
  while (read(gPipe[0], &number, 1) == 1) {
    if (first == 0)
      first = number;
  }
  return first;
}

}  // namespace

struct StopRequestWatch::Platform {
  std::array<struct sigaction, kWatchedSignals.size()> previous{};
  std::array<bool, kWatchedSignals.size()> installed{};
  std::unique_ptr<QSocketNotifier> notifier;
};

StopRequestWatch::StopRequestWatch(Handler handler) : platform_(std::make_unique<Platform>()) {
  if (!openPipe())
    return;     // the signals keep the system's handling
  drainPipe();  // what an earlier watch left unread is not this program's to act on
  platform_->notifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  QObject::connect(platform_->notifier.get(), &QSocketNotifier::activated,
                   [handler = std::move(handler)] {
                     const int first = drainPipe();
                     if (first == 0)
                       return;
                     // Came before a store began, and reaches the loop of one of its boxes: it
                     // waits for the store's end like one that came during it.
                     if (link::SignalHold::active()) {
                       std::raise(first);
                       return;
                     }
                     handler(link::stopRequestFor(first));
                   });
  struct sigaction passing {};
  passing.sa_handler = &passOn;
  sigemptyset(&passing.sa_mask);
  passing.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i)
    platform_->installed[i] = sigaction(kWatchedSignals[i], &passing, &platform_->previous[i]) == 0;
}

StopRequestWatch::~StopRequestWatch() {
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    if (platform_->installed[i])
      sigaction(kWatchedSignals[i], &platform_->previous[i], nullptr);
  }
}

}  // namespace trimwerk::app
