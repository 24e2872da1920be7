// The hold on POSIX systems: the four signals a user or the desktop sends to end a program are
// caught by a handler that only notes them, and given back to the handling they had before.
#include <array>
#include <csignal>
#include <cstddef>
#include <string>

#include "link/signal_hold.h"

namespace trimwerk::link {
namespace {

constexpr std::array<int, 4> kHeldSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The hold is the whole process's: one set of handlers, however many holds are open. Holds are
// opened and closed on the main thread; the handler may run on any thread.
int gDepth = 0;
std::array<struct sigaction, kHeldSignals.size()> gPrevious{};
std::array<bool, kHeldSignals.size()> gInstalled{};
volatile std::sig_atomic_t gNoted[kHeldSignals.size()] = {};
volatile std::sig_atomic_t gFirst = 0;  // the first signal noted; 0 while none was

void noteSignal(int signal) {
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (kHeldSignals[i] == signal)
      gNoted[i] = 1;
  }
  if (gFirst == 0)
    gFirst = signal;
}

void forgetNoted() {
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
    gNoted[i] = 0;
  gFirst = 0;
}

}  // namespace

StopRequest stopRequestFor(int number) {
  constexpr std::array<const char*, kHeldSignals.size()> kNames{"SIGINT", "SIGTERM", "SIGHUP",
                                                                "SIGQUIT"};
  StopRequest request;
  request.number = number;
  request.exitStatus = 128 + number;
  request.name = "signal " + std::to_string(number);
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (kHeldSignals[i] == number)
      request.name = kNames[i];
  }
  return request;
}

SignalHold::SignalHold() {
  if (gDepth++ != 0)
    return;
  forgetNoted();
  struct sigaction noting {};
  noting.sa_handler = &noteSignal;
  // While one is noted the others wait, so that the first one noted is told apart exactly.
  sigemptyset(&noting.sa_mask);
  for (int signal : kHeldSignals)
    sigaddset(&noting.sa_mask, signal);
  noting.sa_flags = SA_RESTART;  // the adapter's reads and writes go on
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
    gInstalled[i] = sigaction(kHeldSignals[i], &noting, &gPrevious[i]) == 0;
}

SignalHold::~SignalHold() {
  if (--gDepth != 0)
    return;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (gInstalled[i])
      sigaction(kHeldSignals[i], &gPrevious[i], nullptr);
  }
  // Each one noted now meets the handling it had before, the first one first.
  const int first = gFirst;
  std::array<bool, kHeldSignals.size()> noted{};
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
    noted[i] = gInstalled[i] && gNoted[i] != 0;
  forgetNoted();
  if (first != 0)
    std::raise(first);
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (noted[i] && kHeldSignals[i] != first)
      std::raise(kHeldSignals[i]);
  }
}

std::optional<StopRequest> SignalHold::noted() const {
  const int first = gFirst;
  if (first == 0)
    return std::nullopt;
  return stopRequestFor(first);
}

std::optional<StopRequest> SignalHold::takeNoted() {
  std::optional<StopRequest> first = noted();
  forgetNoted();
  return first;
}

bool SignalHold::active() {
  return gDepth > 0;
}

}  // namespace trimwerk::link
