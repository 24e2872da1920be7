// Windows: one word for cmd.exe and PowerShell, the two consoles a user types the printed command
// into. Single quotes, the POSIX way, are part of the word for cmd.
#include <algorithm>

#include "cli/shell_word.h"

namespace trimwerk::cli {
namespace {

// ASCII letters and digits, the characters of a plain path, and every byte of a letter outside
// ASCII (the text is UTF-8, made from the system's UTF-16 names).
bool plainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80 ||
         std::string_view("\\/:.-_+,=").find(c) != std::string_view::npos;
}

}  // namespace

std::string shellWord(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), plainCharacter))
    return std::string(word);
  std::string quoted = "\"";
  for (const char c : word) {
    // Not in a file name; as the command line's parser reads a quote inside quotes.
    if (c == '"')
      quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace trimwerk::cli
