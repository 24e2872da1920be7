// HID device paths on Windows. SetupAPI and the device notifications hand out the same interface
// path in different letter cases ("\\?\hid#vid_21b8..." and "\\?\HID#VID_21B8..."); the link
// compares paths as text, so every path is kept in one form: UTF-8 with ASCII letters in lower
// case. Windows looks interface paths up without regard to case, so that form opens as well.
#pragma once

#include <string>
#include <string_view>

namespace trimwerk::hid {

// The path in the link's form: UTF-8, ASCII letters lower-cased, other characters unchanged (a
// lone surrogate becomes U+FFFD). Converted by Windows itself, at the boundary to it.
std::string devicePathFromWide(std::wstring_view path);

// A path in the link's form as Windows takes it; empty when `path` is no well-formed UTF-8.
std::wstring widePath(std::string_view path);

}  // namespace trimwerk::hid
