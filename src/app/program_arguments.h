// The program's command line as the platform hands it over, one file per platform
// (program_arguments_posix.cpp, program_arguments_windows.cpp).
#pragma once

#include <QStringList>

namespace trimwerk::app {

// The arguments, program name first. On POSIX systems `argv` as argumentsFromCommandLine() takes
// it (bytes kept); on Windows the wide command line split as the system splits it, since the
// narrow `argv` is in the ANSI code page and loses every letter outside it.
QStringList programArguments(int argc, const char* const* argv);

}  // namespace trimwerk::app
