// Texts for the console: the program's UTF-16 texts as UTF-8 lines, and widths for columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trimwerk::cli {

// UTF-16 to UTF-8 (settings::utf8FromUtf16); an unpaired surrogate becomes U+FFFD.
std::string utf8(std::u16string_view text);

// As utf8(), with the message boxes' "\r\n" line breaks as "\n".
std::string consoleText(std::u16string_view text);

// The number of characters (code points) of a UTF-8 text, for lining up columns.
std::size_t displayWidth(std::string_view text);

// `text` padded with blanks to `width` characters.
std::string padded(std::string_view text, std::size_t width);

}  // namespace trimwerk::cli
