// Settings files where only POSIX systems have the case: permission bits kept when a file is saved
// over, and file names that are no UTF-8 (Windows names are UTF-16), given replaced and escaped in
// the --json document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/utf_text.h"
#include "settings_files_fixture.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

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
