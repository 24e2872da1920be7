#include <hidapi.h>

#include "hid/hid_library.h"

namespace trimwerk::hid {

std::string hidLibraryText() {
  // The library loaded at run time, which may be newer than the headers built against.
  const char* version = hid_version_str();
  return std::string("hidapi ") + (version ? version : HID_API_VERSION_STR);
}

}  // namespace trimwerk::hid
