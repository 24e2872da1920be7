// What main() takes from the platform: the program's arguments as UTF-8, whether standard error is
// a terminal, and a console that shows the UTF-8 the program writes. One file per platform
// (process_console_posix.cpp, process_console_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace trimwerk::cli {

// The arguments after the program's name, in UTF-8. On Windows they come from the wide command
// line (the narrow `argv` is in the ANSI code page and loses every letter outside it); on POSIX
// systems they are `argv` as it is.
std::vector<std::string> programArguments(int argc, char* argv[]);

// Whether standard error is a terminal (a console on Windows).
bool standardErrorIsTerminal();

// While it lives, a console shows UTF-8 ("°", "ä") as the program writes it: on Windows the
// console's output code page is UTF-8 and goes back to what it was at the end; nothing elsewhere.
// Never throws.
class Utf8Console {
 public:
  Utf8Console() noexcept;
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  unsigned previousCodePage_ = 0;  // 0: nothing to give back
};

}  // namespace trimwerk::cli
