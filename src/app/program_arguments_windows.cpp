// Windows: the wide command line, as the rig has it in UTF-8.
#include "app/program_arguments.h"
#include "rig/command_line.h"

namespace trimwerk::app {

QStringList programArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (const std::string& argument : rig::commandLineUtf8(argc, argv))
    arguments << QString::fromStdString(argument);
  return arguments;
}

}  // namespace trimwerk::app
