// Which library the program reaches HID devices through, and its version, as the About box names
// it: "hidapi 0.13.1" where hidapi is used; the system's own HID functions elsewhere.
#pragma once

#include <string>

namespace trimwerk::hid {

std::string hidLibraryText();

}  // namespace trimwerk::hid
