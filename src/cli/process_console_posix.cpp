// The process's console on POSIX systems: arguments and terminals as they come.
#include <unistd.h>

#include "cli/process_console.h"

namespace trimwerk::cli {

std::vector<std::string> programArguments(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

Utf8Console::Utf8Console() noexcept = default;

Utf8Console::~Utf8Console() = default;

}  // namespace trimwerk::cli
