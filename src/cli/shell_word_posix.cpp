/*
 * Turns bytes into one POSIX shell word in three tiers: bare when every byte is a plain character,
 * single-quoted when the bytes are valid UTF-8 without control bytes, otherwise ANSI-C $'...'
 * quoting with escapes.
 */
#include "cli/shell_word.h"

#include <algorithm>

#include "settings/number_text.h"
#include "settings/utf_text.h"

namespace trimwerk::cli {
namespace {

bool plainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
}

bool controlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string shellWord(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), plainCharacter))
    return std::string(word);
  const bool printable = settings::utf16FromUtf8(word).has_value() &&
                         std::none_of(word.begin(), word.end(), controlByte);
  if (printable) {
    std::string quoted = "'";
    for (char c : word) {
      // Single quotes cannot hold a quote, so one is closed, escaped and reopened: it's becomes
      // 'it'\''s'.
      if (c == '\'')
        quoted += "'\\''";
      else
        quoted += c;
    }
    return quoted + "'";
  }
  std::string quoted = "$'";
  for (char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    // Inside $'...' a backslash and a quote are read as escapes, so each gets its own backslash.
    if (c == '\'' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      // Control bytes, DEL and every byte from 0x80 up become hex escapes, so a tab prints as
      // \x09.
      quoted += "\\x" + settings::hexDigits(byte, 2);
    }
  }
  return quoted + "'";
}

}  // namespace trimwerk::cli
