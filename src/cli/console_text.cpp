/*
 * Converts the program's UTF-16 texts to UTF-8 for the console, and measures UTF-8 text by code
 * points so that padded() can line up columns.
 */
#include "cli/console_text.h"

#include "settings/utf_text.h"

namespace trimwerk::cli {

std::string utf8(std::u16string_view text) {
  return settings::utf8FromUtf16(text);
}

std::string consoleText(std::u16string_view text) {
  std::string out = utf8(text);
  std::string::size_type at = 0;
  while ((at = out.find("\r\n", at)) != std::string::npos)
    out.erase(at, 1);
  return out;
}

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (char c : text) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so "é", which is two bytes,
    // counts as one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++width;
  }
  return width;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  for (std::size_t w = displayWidth(text); w < width; ++w)
    out += ' ';
  return out;
}

}  // namespace trimwerk::cli
