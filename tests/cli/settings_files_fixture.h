// The fixture of the settings-file tests: runs on a demonstration state with a trace, files saved
// with one word changed, a setting's value as `show` gives it, whether a write command was sent.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "params/checksum.h"
#include "settings/settings_file.h"

namespace trimwerk::cli::testing {

inline bool sendsAWriteCommand(const std::vector<std::string>& commands) {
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
  nlohmann::json valueOf(const std::string& key) {
    const CliResult shown =
        run({"--demo", "talon", "--demo-state", file("state.json"), "--json", "show", "--all"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const nlohmann::json document = shown.json();
    for (const nlohmann::json& row : document["settings"]) {
      if (row["key"] == key)
        return wordOrChoice(row);
    }
    return nullptr;
  }
  bool wroteAnything() { return sendsAWriteCommand(tracedCommands(path("trace.txt"))); }
};

}  // namespace trimwerk::cli::testing
