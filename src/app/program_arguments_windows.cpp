// Windows: the wide command line, UTF-16 as Qt's text is.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "app/program_arguments.h"

namespace trimwerk::app {

QStringList programArguments(int, const char* const*) {
  QStringList arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return arguments;
  for (int i = 0; i < count; ++i)
    arguments << QString::fromWCharArray(wide[i]);
  LocalFree(wide);
  return arguments;
}

}  // namespace trimwerk::app
