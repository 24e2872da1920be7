// trimwerk-cli's exit codes: what a script can tell from the status alone. The table below them
// is what `--help` lists; docs/cli.md says more of each.
#pragma once

#include <span>
#include <string_view>

#include "res/text_id.h"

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
  res::TextId meaning;  // its text in the string table
};

// Every exit code with what it tells, in the order of the codes.
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitDone, res::TextId::CliExitDone},
    {kExitUsage, res::TextId::WrongUsageDiffTwo},
    {kExitNoEsc, res::TextId::NoAdapterNoEsc},
    {kExitRefused, res::TextId::ValueFileRefusedNothing},
    {kExitWriteFailed, res::TextId::WriteFailedMessageNames},
    {kExitMismatch, res::TextId::VerificationFoundDifference},
    {kExitNotAccessible, res::TextId::AdapterBusyNotAccessible},
    {kExitInternalError, res::TextId::InternalErrorStoppedRun},
};

}  // namespace trimwerk::cli
