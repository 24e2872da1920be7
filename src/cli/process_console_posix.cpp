// The process's console on POSIX systems: terminals as they come.
#include <unistd.h>

#include "cli/process_console.h"

namespace trimwerk::cli {

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

Utf8Console::Utf8Console() noexcept = default;

Utf8Console::~Utf8Console() = default;

}  // namespace trimwerk::cli
