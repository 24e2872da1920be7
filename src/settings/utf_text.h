// UTF-16 texts of the settings rows and the window, and the UTF-8 of files and file names. File
// names on Linux are bytes and need not be UTF-8; the functions below are the one place that
// walks UTF-8, for every layer above.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trimwerk::settings {

// One step through UTF-8 text: the well-formed sequence at the start of the bytes, or one
// malformed piece (a byte that starts no sequence, or a lead byte with the continuation bytes
// that follow it, when they are too few or give an overlong form, a surrogate or a code point
// above U+10FFFF).
struct Utf8Step {
  std::size_t length = 0;  // bytes taken: 1 to 4 (0 only for empty bytes)
  char32_t codePoint = 0;  // only when wellFormed
  bool wellFormed = false;
};

Utf8Step nextUtf8Step(std::string_view bytes);

// Appends the UTF-8 form of `codePoint` (below U+110000) to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

// `text` in UTF-8. A lone surrogate, which no valid text holds, becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// `text` in UTF-16; nullopt when it is no well-formed UTF-8 (a stray or missing continuation
// byte, an overlong form, a surrogate or a code point above U+10FFFF).
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

// Whether `bytes` are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

// `bytes` as valid UTF-8: each malformed piece (see Utf8Step) becomes one U+FFFD.
std::string utf8WithReplacement(std::string_view bytes);

// `bytes` written so that they can be told back exactly, in ASCII-safe UTF-8: well-formed
// characters as themselves, a backslash as "\\", and every byte of a malformed piece as "\xHH"
// (two lower-case hexadecimal digits). "caf\xe9.json" (Latin-1) becomes the text caf\xe9.json.
std::string escapedBytes(std::string_view bytes);

}  // namespace trimwerk::settings
