/*
 * Strips a leading "[...] " tag from a parser's exception text, replaces control and non-ASCII
 * bytes with '?' so the reason stays on one line, and cuts it at 160 characters with "..."
 * appended.
 */
#include "settings/json_parser_message.h"

#include <cstddef>
#include <string_view>

namespace trimwerk::settings {

std::string jsonParserMessage(const char* what) {
  constexpr std::size_t kMaxChars = 160;
  std::string_view text(what);
  if (const auto tagEnd = text.find("] "); text.starts_with('[') && tagEnd != text.npos)
    text.remove_prefix(tagEnd + 2);
  std::string clean;
  for (char c : text.substr(0, kMaxChars)) {
    const auto byte = static_cast<unsigned char>(c);
    clean += (byte < 0x20 || byte > 0x7E) ? '?' : c;
  }
  if (text.size() > kMaxChars)
    clean += "...";
  return clean;
}

}  // namespace trimwerk::settings
