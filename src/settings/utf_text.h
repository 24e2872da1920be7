// UTF-16 texts of the settings rows and the window, and the UTF-8 of files and file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trimwerk::settings {

// `text` in UTF-8. A lone surrogate, which no valid text holds, becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// `text` in UTF-16; nullopt when it is no well-formed UTF-8 (a stray or missing continuation
// byte, an overlong form, a surrogate or a code point above U+10FFFF).
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

}  // namespace trimwerk::settings
