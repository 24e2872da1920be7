// File names as our code holds them, UTF-8 text, and as the system takes them. Every path that
// is made from a text (a command-line argument, a name in a file) and every text made from a path
// goes through here: on Windows a path is UTF-16, and the standard library's path(std::string)
// reads the bytes in the ANSI code page, so that "C:\Users\Jürgen" would come out garbled.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trimwerk::settings {

// The path that the UTF-8 `text` names. Where the system's paths are bytes (Linux) the bytes are
// taken as they are, also when they are no UTF-8; where they are UTF-16 (Windows) each malformed
// piece becomes U+FFFD, since such a name cannot exist there.
std::filesystem::path pathFromUtf8(std::string_view text);

// `path` as UTF-8 text (on Linux its bytes as they are).
std::string utf8Path(const std::filesystem::path& path);

}  // namespace trimwerk::settings
