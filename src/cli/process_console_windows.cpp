// The process's console on Windows: the console's output code page set to UTF-8 while the program
// runs.
#include <windows.h>

#include "cli/process_console.h"

namespace trimwerk::cli {

bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

Utf8Console::Utf8Console() noexcept {
  // Without a console (output into a file or a pipe) there is nothing to set: the bytes are UTF-8.
  const UINT previous = GetConsoleOutputCP();
  if (previous != 0 && previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    previousCodePage_ = previous;
}

Utf8Console::~Utf8Console() {
  // The console belongs to the shell that started the program; it gets its own code page back.
  if (previousCodePage_ != 0)
    SetConsoleOutputCP(previousCodePage_);
}

}  // namespace trimwerk::cli
