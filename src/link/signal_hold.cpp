#include "link/signal_hold.h"

namespace trimwerk::link {
namespace {

// Set from the handler; a process-wide note, as a signal may reach any thread.
volatile std::sig_atomic_t gNoted[SignalHold::kHeldSignals.size()] = {};

void noteSignal(int signal) {
  for (std::size_t i = 0; i < SignalHold::kHeldSignals.size(); ++i) {
    if (SignalHold::kHeldSignals[i] == signal)
      gNoted[i] = 1;
  }
}

}  // namespace

SignalHold::SignalHold() {
  struct sigaction noting {};
  noting.sa_handler = &noteSignal;
  sigemptyset(&noting.sa_mask);
  noting.sa_flags = SA_RESTART;  // the adapter's reads and writes go on
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    gNoted[i] = 0;
    installed_[i] = sigaction(kHeldSignals[i], &noting, &previous_[i]) == 0;
  }
}

SignalHold::~SignalHold() {
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (!installed_[i])
      continue;
    sigaction(kHeldSignals[i], &previous_[i], nullptr);
    if (gNoted[i] != 0) {
      gNoted[i] = 0;
      std::raise(kHeldSignals[i]);
    }
  }
}

}  // namespace trimwerk::link
