// Process-wide settings the program makes once, before anything else runs.
#pragma once

namespace trimwerk::app {

// A closed pipe or socket (the reader of a trace or of the program's output gone) must show as a
// failed write, never end the program by SIGPIPE in the middle of a write to the ESC.
void ignoreBrokenPipes();

}  // namespace trimwerk::app
