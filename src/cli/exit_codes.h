// trimwerk-cli's exit codes: what a script can tell from the status alone. The table below them
// is what `--help` lists; docs/cli.md says more of each.
#pragma once

#include <span>
#include <string_view>

namespace trimwerk::cli {

enum ExitCode : int {
  kExitDone = 0,
  kExitUsage = 1,
  kExitDifferent = 1,  // diff: the two sides differ (as diff and git diff say it)
  kExitNoEsc = 2,
  kExitRefused = 3,
  kExitWriteFailed = 4,
  kExitMismatch = 5,
  kExitNotAccessible = 6,
  // sysexits' EX_SOFTWARE: an error nobody expected stopped the run.
  kExitInternalError = 70,
};

struct ExitCodeMeaning {
  ExitCode code;
  std::string_view meaning;
};

// Every exit code with what it tells, in the order of the codes.
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitDone, "done"},
    {kExitUsage, "wrong usage; for diff: the two sides differ"},
    {kExitNoEsc, "no adapter, no ESC ready, or its settings could not be read"},
    {kExitRefused, "a value or file refused (nothing written)"},
    {kExitWriteFailed, "the write failed (the message names the backup)"},
    {kExitMismatch, "the verification found a difference"},
    {kExitNotAccessible, "the adapter is busy or not accessible"},
    {kExitInternalError, "an internal error stopped the run (read the ESC again)"},
};

}  // namespace trimwerk::cli
