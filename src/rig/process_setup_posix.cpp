// POSIX implementation: SIGPIPE ignored, so that a write to a closed pipe fails with EPIPE.
#include <csignal>

#include "rig/process_setup.h"

namespace trimwerk::rig {

void ignoreBrokenPipes() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

}  // namespace trimwerk::rig
