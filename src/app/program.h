// The whole program once the options are known: language, strings, the adapter transport (USB or
// the demonstration device, optionally traced), the main window, the start-up connection, the
// event loop, and the release of the device watch and the session at the end.
#pragma once

#include "app/command_line.h"

namespace trimwerk::app {

// Runs the program in the QApplication that exists already. Returns the process exit code; a
// start-up failure (state file refused, trace file not writable) is told on standard error.
int runProgram(const ProgramOptions& options);

}  // namespace trimwerk::app
