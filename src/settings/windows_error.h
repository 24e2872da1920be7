// Windows error codes (GetLastError) as the errno values that word them (error_text.h), so that a
// refusal reads the same on Windows as on Linux: "cannot open "C:\x.json": No such file or
// directory". Only the Windows build has this file.
#pragma once

#include <string>

namespace trimwerk::settings {

// The errno value for the Windows error `code`; 0 for a code that has none.
int errnoFromWindowsError(unsigned long code);

// The words for the Windows error `code`: those of its errno value, else "Windows error N".
std::string windowsErrorText(unsigned long code);

}  // namespace trimwerk::settings
