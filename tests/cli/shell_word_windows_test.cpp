// The commands trimwerk-cli prints for the user on Windows: each path one word for cmd.exe and
// PowerShell, never in single quotes (cmd would take them as part of the name).
#include "cli/shell_word.h"

#include <gtest/gtest.h>

#include <string>

namespace trimwerk::cli {
namespace {

TEST(WindowsShellWord, PlainPathsStayAndOthersGoInDoubleQuotes) {
  const struct {
    const char* word;
    const char* expected;
  } cases[] = {
      {"C:\\Users\\pilot\\AppData\\Local\\Trimwerk\\backups\\TALON-200-20261212-203015.json",
       "C:\\Users\\pilot\\AppData\\Local\\Trimwerk\\backups\\TALON-200-20261212-203015.json"},
      // C:\Users\Jürgen\x.json: letters outside ASCII need no quotes.
      {"C:\\Users\\J\xC3\xBCrgen\\x.json", "C:\\Users\\J\xC3\xBCrgen\\x.json"},
      {"C:\\Users\\Anna Berg\\x.json", "\"C:\\Users\\Anna Berg\\x.json\""},
      {"C:\\Modelle & Regler\\x.json", "\"C:\\Modelle & Regler\\x.json\""},
      {"C:\\it's\\x.json", "\"C:\\it's\\x.json\""},
      {"C:\\(2026)\\x.json", "\"C:\\(2026)\\x.json\""},
      {"", "\"\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shellWord(c.word), c.expected) << c.word;
}

}  // namespace
}  // namespace trimwerk::cli
