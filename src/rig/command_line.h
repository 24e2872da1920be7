// The program's command line as UTF-8, one file per platform (command_line_posix.cpp,
// command_line_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace trimwerk::rig {

// Every argument, the program's name first, in UTF-8. On Windows they come from the wide command
// line split as the system splits it (the narrow `argv` is in the ANSI code page and loses every
// letter outside it; a lone surrogate, which no file name can hold, becomes U+FFFD); on POSIX
// systems they are `argv` as it is.
std::vector<std::string> commandLineUtf8(int argc, const char* const* argv);

}  // namespace trimwerk::rig
