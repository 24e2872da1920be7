// The process's console on Windows: the wide command line split as the system splits it, and the
// console's output code page set to UTF-8 while the program runs.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "cli/process_console.h"
#include "settings/utf_text.h"

namespace trimwerk::cli {

std::vector<std::string> programArguments(int, char*[]) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return arguments;
  for (int i = 1; i < count; ++i) {
    // wchar_t is UTF-16 on Windows; a lone surrogate, which no file name can hold, becomes U+FFFD.
    const std::wstring_view argument(wide[i]);
    arguments.push_back(settings::utf8FromUtf16(
        std::u16string(argument.begin(), argument.end())));
  }
  LocalFree(wide);
  return arguments;
}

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
