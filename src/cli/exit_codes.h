// trimwerk-cli's exit codes: what a script can tell from the status alone.
#pragma once

namespace trimwerk::cli {

enum ExitCode : int {
  kExitDone = 0,
  kExitUsage = 1,          // wrong usage: unknown option, missing argument, unusable option value
  kExitNoEsc = 2,          // no adapter, no ESC ready, or the ESC's settings could not be read
  kExitRefused = 3,        // a value or file refused; nothing was written
  kExitWriteFailed = 4,    // the write failed; the message says what the ESC holds and the backup
  kExitMismatch = 5,       // the verification read back something other than what was written
  kExitNotAccessible = 6,  // the adapter is busy or this user may not open it

  // An error nobody expected stopped the run (sysexits' EX_SOFTWARE); what the ESC holds is not
  // known.
  kExitInternalError = 70,
};

}  // namespace trimwerk::cli
