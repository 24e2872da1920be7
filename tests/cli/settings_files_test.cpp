// Settings files handed to the tool: one whose values lie outside the family's ranges is written
// only when the user says so, and every path in the --json document is valid UTF-8, also when the
// file's name is not.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_fixture.h"
#include "params/checksum.h"
#include "settings/settings_file.h"
#include "settings/utf_text.h"
#include "support/out_of_range_files.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;
using trimwerk::testing::OutOfRangeWord;

bool sendsAWriteCommand(const std::vector<std::string>& commands) {
  // SystemLock 0b, WriteDataBlock 1c, EraseEepromPage 1e, AssignWriteAddress 1f,
  // FlashWriteProtect 20.
  static const std::vector<std::string> kWrites = {"0b", "1c", "1e", "1f", "20"};
  return std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
    return std::find(kWrites.begin(), kWrites.end(), command) != kWrites.end();
  });
}

class SettingsFiles : public CliTest {
 protected:
  std::vector<std::string> onState(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--demo", "talon", "--demo-state", file("state.json"),
                                         "--trace", file("trace.txt")});
    return arguments;
  }
  // The demonstration TALON's settings saved to `target`, with `word` at `offset` and the checksum
  // made right again.
  void saveWith(const std::filesystem::path& target, std::size_t offset, std::uint16_t word) {
    ASSERT_EQ(run({"--demo", "talon", "save", file("saved.json")}).exitCode, 0);
    settings::FileReadResult read = settings::readSettingsFile(path("saved.json"));
    ASSERT_TRUE(read.file) << read.detail;
    read.file->block.set(params::U16Field{offset}, word);
    params::storeChecksum(read.file->block);
    ASSERT_EQ(settings::writeFileAtomically(target, settings::settingsFileText(*read.file)), "");
  }
  json valueOf(const std::string& key) {
    const CliResult shown =
        run({"--demo", "talon", "--demo-state", file("state.json"), "--json", "show", "--all"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const json document = shown.json();
    for (const json& row : document["settings"]) {
      if (row["key"] == key)
        return wordOrChoice(row);
    }
    return nullptr;
  }
  bool wroteAnything() { return sendsAWriteCommand(tracedCommands(path("trace.txt"))); }
};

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

// A file made private stays private when it is saved over; a new file gets the usual permissions.
TEST_F(SettingsFiles, SaveKeepsThePermissionsOfTheFileItReplaces) {
  const std::string target = file("private.json");
  ASSERT_EQ(run({"--demo", "talon", "save", target}).exitCode, 0);
  std::filesystem::permissions(
      target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(run({"--demo", "talon", "save", target}).exitCode, 0);
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// "café.json" in Latin-1: the byte 0xe9 is no UTF-8.
const std::string kLatin1Name = "caf\xe9.json";
const std::string kReplacedName = "caf\xEF\xBF\xBD.json";  // with U+FFFD
const std::string kEscapedName = "caf\\xe9.json";

TEST_F(SettingsFiles, PathsThatAreNoUtf8AreGivenReplacedAndEscapedInJson) {
  ASSERT_EQ(run({"--demo", "talon", "save", file(kLatin1Name)}).exitCode, 0);
  ASSERT_EQ(run(onState({"set", "bec-voltage=7000"})).exitCode, 0);
  const std::string odd = file("b\xff");  // a backup folder whose name is no UTF-8 either

  struct Member {
    std::vector<std::string> arguments;
    json::json_pointer path;  // where the path stands in the document
    std::string replaced;
    std::string escaped;
    int exitCode = 0;
  };
  const Member members[] = {
      // Saved beside the file, not over it: the write below needs the file's own settings.
      {{"save", file("saved-\xe9.json")},
       json::json_pointer("/path"),
       file("saved-\xEF\xBF\xBD.json"),
       file("saved-\\xe9.json")},
      {{"show", file(kLatin1Name)},
       json::json_pointer("/source/path"),
       file(kReplacedName),
       file(kEscapedName)},
      // The file holds 5600 mV, the ESC 7000 mV: they differ.
      {{"diff", file(kLatin1Name)},
       json::json_pointer("/a/path"),
       file(kReplacedName),
       file(kEscapedName),
       1},
      // A real write: the ESC holds 7000 mV, the file 5600 mV.
      {{"--backup-dir", odd, "write", file(kLatin1Name)},
       json::json_pointer("/file"),
       file(kReplacedName),
       file(kEscapedName)},
      {{"--backup-dir", odd, "backups"},
       json::json_pointer("/folder"),
       file("b\xEF\xBF\xBD"),
       file("b\\xff")},
  };
  for (const Member& m : members) {
    std::vector<std::string> arguments = m.arguments;
    arguments.insert(arguments.begin(), "--json");
    const CliResult result = run(onState(arguments));
    EXPECT_EQ(result.exitCode, m.exitCode) << m.path << "\n" << result.err;
    if (m.arguments.size() > 2 && m.arguments[2] == "write") {
      EXPECT_EQ(result.json()["outcome"], "stored") << result.out;
    }
    ASSERT_TRUE(settings::isUtf8(result.out)) << m.path;
    const json document = result.json();
    EXPECT_EQ(document.value(m.path, json()), m.replaced) << document;
    json::json_pointer bytes = m.path.parent_pointer() / (m.path.back() + "Bytes");
    EXPECT_EQ(document.value(bytes, json()), m.escaped) << document;
  }
  // The write above backed the ESC up into the odd folder: the backup's path is escaped as well.
  const CliResult listed = run(onState({"--json", "--backup-dir", odd, "backups"}));
  const json backups = listed.json()["backups"];
  ASSERT_EQ(backups.size(), 1u) << listed.out << listed.err;
  const std::string name = std::filesystem::path(backups[0]["path"].get<std::string>()).filename();
  EXPECT_EQ(backups[0]["pathBytes"], file("b\\xff") + "/" + name);

  // A path that is UTF-8 has no escaped twin.
  const CliResult plain = run({"--json", "--demo", "talon", "save", file("plain.json")});
  EXPECT_EQ(plain.json()["path"], file("plain.json"));
  EXPECT_FALSE(plain.json().contains("pathBytes"));
}

}  // namespace
}  // namespace trimwerk::cli::testing
