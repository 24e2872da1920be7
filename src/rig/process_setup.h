// Process-wide settings both programs make once, before anything else runs.
#pragma once

namespace trimwerk::rig {

// A closed pipe or socket (the reader of a trace or of the program's output gone, as after
// `trimwerk-cli show | head -1`) must show as a failed write that the program reports, never end
// the program by SIGPIPE, least of all in the middle of a write to the ESC.
void ignoreBrokenPipes();

}  // namespace trimwerk::rig
