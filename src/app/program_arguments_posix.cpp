// POSIX systems: the arguments are the bytes of `argv`.
#include "app/argument_text.h"
#include "app/program_arguments.h"

namespace trimwerk::app {

QStringList programArguments(int argc, const char* const* argv) {
  return argumentsFromCommandLine(argc, argv);
}

}  // namespace trimwerk::app
