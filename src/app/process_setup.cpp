/*
 * Ignores SIGPIPE process-wide and discards the previous handler that std::signal returns.
 */
#include "app/process_setup.h"

#include <csignal>

namespace trimwerk::app {

void ignoreBrokenPipes() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

}  // namespace trimwerk::app
