// The words of the commands the tool prints: a shell must read back exactly the bytes of the path.
#include <gtest/gtest.h>

#include <string>

#include "cli/shell_word.h"

namespace trimwerk::cli {
namespace {

// One case: name becomes the test's suffix, word holds the raw bytes handed to shellWord, and
// printed is the exact text it must return for a POSIX shell.
struct WordCase {
  const char* name;
  std::string word;
  std::string printed;
};

class ShellWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(ShellWord, ReadsBackAsTheSameBytes) {
  EXPECT_EQ(shellWord(GetParam().word), GetParam().printed);
}

// A plain path stays bare. A blank, a shell character or valid UTF-8 wraps the word in single
// quotes, and an inner quote becomes '\''. A byte that is no UTF-8, or a line break, switches to
// $'…' with \xNN escapes, where a quote and a backslash are backslash-escaped. The empty word
// becomes ''.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShellWord,
    ::testing::Values(
        WordCase{"Plain",
                 "/home/pilot/.local/share/trimwerk/backups/TALON-160-20261212-203015.json",
                 "/home/pilot/.local/share/trimwerk/backups/TALON-160-20261212-203015.json"},
        WordCase{"Blank", "/tmp/my backups/a.json", "'/tmp/my backups/a.json'"},
        WordCase{"Quote", "/tmp/pilot's/a.json", "'/tmp/pilot'\\''s/a.json'"},
        WordCase{"ShellCharacters", "/tmp/$HOME;`x`*?.json", "'/tmp/$HOME;`x`*?.json'"},
        WordCase{"Umlaut", "/tmp/B\xc3\xa4ren/a.json", "'/tmp/B\xc3\xa4ren/a.json'"},
        WordCase{"Empty", "", "''"},
        WordCase{"NotUtf8", "/tmp/b\xe4k/a'\\.json", "$'/tmp/b\\xe4k/a\\'\\\\.json'"},
        WordCase{"LineBreak", "/tmp/a\nb.json", "$'/tmp/a\\x0ab.json'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::cli
