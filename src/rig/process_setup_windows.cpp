// Windows implementation: there is no SIGPIPE. A write into a pipe whose reader has gone fails
// (ERROR_NO_DATA or ERROR_BROKEN_PIPE, EPIPE or EINVAL in the C runtime), the stream's failbit is
// set and the program reports it as any failed write, so nothing needs to be set up here.
#include "rig/process_setup.h"

namespace trimwerk::rig {

void ignoreBrokenPipes() {}

}  // namespace trimwerk::rig
