// POSIX: the arguments are the bytes the program was given.
#include "rig/command_line.h"

namespace trimwerk::rig {

std::vector<std::string> commandLineUtf8(int argc, const char* const* argv) {
  return argc > 0 ? std::vector<std::string>(argv, argv + argc) : std::vector<std::string>();
}

}  // namespace trimwerk::rig
