// Windows: the wide command line, split as the system splits it.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "rig/command_line.h"
#include "settings/utf_text.h"

namespace trimwerk::rig {

std::vector<std::string> commandLineUtf8(int, const char* const*) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return arguments;
  for (int i = 0; i < count; ++i) {
    // wchar_t is UTF-16 on Windows.
    const std::wstring_view argument(wide[i]);
    arguments.push_back(
        settings::utf8FromUtf16(std::u16string(argument.begin(), argument.end())));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace trimwerk::rig
