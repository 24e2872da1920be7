/*
 * A fixed text that names the Windows HID functions, without a version.
 */
#include "hid/hid_library.h"

namespace trimwerk::hid {

std::string hidLibraryText() {
  return "Windows HID (SetupAPI, hid.dll)";
}

}  // namespace trimwerk::hid
