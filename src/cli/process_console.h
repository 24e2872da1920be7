// What main() takes from the platform's console: whether standard error is a terminal, and a
// console that shows the UTF-8 the program writes (its arguments: rig/command_line.h). One file
// per platform (process_console_posix.cpp, process_console_windows.cpp).
#pragma once

namespace trimwerk::cli {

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
