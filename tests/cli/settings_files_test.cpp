// Settings files handed to the tool: one whose values lie outside the family's ranges is written
// only when the user says so. (Permissions and names that are no UTF-8, which only POSIX systems
// have, are in settings_files_posix_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_fixture.h"
#include "settings_files_fixture.h"
#include "params/checksum.h"
#include "settings/settings_file.h"
#include "settings/utf_text.h"
#include "support/out_of_range_files.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;
using trimwerk::testing::OutOfRangeWord;

class OutOfRangeFiles : public SettingsFiles,
                        public ::testing::WithParamInterface<OutOfRangeWord> {};

// write FILE, restore FILE and restore --latest take a file alike.
TEST_P(OutOfRangeFiles, AreRefusedWithTheListUnlessAllowed) {
  const OutOfRangeWord& c = GetParam();
  // The only backup in a folder of its own, so that it is the newest.
  const std::string latest = (path("latest") / "TALON-160-20261212-203015.json").string();
  std::filesystem::create_directories(path("latest"));
  saveWith(path("odd.json"), c.offset, c.word);
  saveWith(latest, c.offset, c.word);
  const std::vector<std::vector<std::string>> commands = {
      {"write", file("odd.json")},
      {"restore", file("odd.json")},
      {"--backup-dir", file("latest"), "restore", "--latest"}};
  const std::string line = std::string(c.key) + ": " + settings::utf8FromUtf16(c.shown) +
                           " (allowed: " + settings::utf8FromUtf16(c.range) + ")";
  for (const std::vector<std::string>& command : commands) {
    const std::string named = command.back() == "--latest" ? latest : command.back();
    std::filesystem::remove(path("state.json"));
    std::filesystem::remove(path("trace.txt"));
    std::vector<std::string> arguments = command;
    arguments.insert(arguments.begin(), "--json");
    const CliResult refused = run(onState(arguments));
    EXPECT_EQ(refused.exitCode, 3) << named << "\n" << refused.err;
    EXPECT_NE(refused.err.find(named + " holds values that this ESC family does not allow:\n" +
                               line + "\n"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--allow-out-of-range"), std::string::npos);
    EXPECT_TRUE(refused.err.ends_with("Nothing was written to the ESC.\n")) << refused.err;
    EXPECT_FALSE(wroteAnything()) << named;
    const json document = refused.json();
    ASSERT_EQ(document["outOfRange"].size(), 1u) << document;
    EXPECT_EQ(document["outOfRange"][0]["key"], std::string(c.key));
    EXPECT_EQ(document["outOfRange"][0]["raw"], c.word);
    EXPECT_EQ(document["outOfRange"][0]["range"], settings::utf8FromUtf16(c.range));

    arguments.push_back("--allow-out-of-range");
    const CliResult allowed = run(onState(arguments));
    EXPECT_EQ(allowed.exitCode, 0) << named << "\n" << allowed.err;
    EXPECT_EQ(allowed.json()["outcome"], "stored");
    EXPECT_NE(allowed.err.find(line), std::string::npos) << "still named: " << allowed.err;
    EXPECT_EQ(valueOf(std::string(c.key)), c.word) << named;
  }
}

INSTANTIATE_TEST_SUITE_P(Words, OutOfRangeFiles,
                         ::testing::ValuesIn(trimwerk::testing::kOutOfRangeWords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::cli::testing
