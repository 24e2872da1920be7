// Runs of the real trimwerk-cli program and the exit code each must end with, as docs/cli.md
// documents them; the POSIX and the Windows process tests start the program their own way.
#pragma once

#include <string>
#include <vector>

namespace trimwerk::cli::testing {

struct DocumentedExit {
  std::vector<std::string> arguments;
  int exitCode;
};

inline const DocumentedExit kDocumentedExits[] = {
    {{"--demo", "talon", "info"}, 0},
    {{"--demo", "talon", "frobnicate"}, 1},
    {{"--demo", "no-esc", "info"}, 2},
    {{"--demo", "talon", "set", "gear-ratio=800"}, 3},
};

}  // namespace trimwerk::cli::testing
