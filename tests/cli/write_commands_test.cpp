// The sub-commands that write: set, write, defaults and restore. What they would change is shown
// first; a dry run sends no write command; a refused value or file writes nothing; a write that
// went through can be read back by the next run from the demonstration state file.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_fixture.h"
#include "link/report_trace.h"
#include "params/checksum.h"
#include "settings/backup_folder.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The adapter commands that change anything, as their command bytes appear in the trace:
// SystemLock 11, WriteDataBlock 28, EraseEepromPage 30, AssignWriteAddress 31,
// FlashWriteProtect 32.
const std::vector<std::string> kWriteCommands = {"0b", "1c", "1e", "1f", "20"};

bool sendsAWriteCommand(const std::vector<std::string>& commands) {
  return std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
    return std::find(kWriteCommands.begin(), kWriteCommands.end(), command) != kWriteCommands.end();
  });
}

class WriteTest : public CliTest {
 protected:
  std::map<std::string, json> settings(const std::string& preset) {
    const CliResult result =
        run({"--demo", preset, "--demo-state", file("state.json"), "--json", "show", "--all"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::map<std::string, json> values;
    const json document = result.json();
    for (const json& row : document["settings"])
      values[row["key"].get<std::string>()] = row["value"];
    return values;
  }
  CliResult runOnState(const std::string& preset, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--demo", preset, "--demo-state", file("state.json"),
                                         "--trace", file("trace.txt")});
    return run(arguments);
  }
  bool traceHasWrites() { return sendsAWriteCommand(tracedCommands(path("trace.txt"))); }
};

TEST_F(WriteTest, DryRunsShowTheChangesAndSendNoWriteCommand) {
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"set", "gear-ratio=3.5", "battery-type=lifepo", "timing=fix", "fix-timing=12"},
      {"defaults", "helicopter"},
      {"write", file("talon.json")},
  };
  for (std::vector<std::string> command : commands) {
    command.push_back("--dry-run");
    const CliResult result = runOnState("talon", command);
    EXPECT_EQ(result.exitCode, 0) << command[0] << result.err;
    EXPECT_FALSE(tracedCommands(path("trace.txt")).empty()) << "the block was read";
    EXPECT_FALSE(traceHasWrites()) << command[0];
    EXPECT_FALSE(std::filesystem::exists(path("state.json"))) << command[0];
  }
  const CliResult result =
      runOnState("talon", {"set", "gear-ratio=3.5", "timing=fix", "fix-timing=12", "--dry-run"});
  EXPECT_EQ(result.out,
            "Changes to store in the ESC:\n"
            "Key         Setting     In the ESC   To store\n"
            "gear-ratio  Gear ratio  1.00:1       3.50:1\n"
            "timing      Timing      Auto timing  Fix timing\n"
            "fix-timing  Fix timing  5°           12°\n" +
                lineStartingWith(result.out, "checksum") + "\n");
  EXPECT_EQ(result.err, "Dry run: nothing was sent to the ESC.\n");
}

TEST_F(WriteTest, SetStoresTheValuesWithTheWindowsParsing) {
  const CliResult result =
      runOnState("talon", {"--json", "set", "gear-ratio=3.5", "battery-type=lifepo", "timing=fix",
                           "fix-timing=12", "bec-voltage=6000mV"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(traceHasWrites());
  const json document = result.json();
  EXPECT_EQ(document["outcome"], "stored");
  EXPECT_EQ(document["dryRun"], false);
  EXPECT_TRUE(document["differences"].is_array());
  EXPECT_TRUE(document["backup"].is_string() || document["backup"].is_null());

  auto values = settings("talon");
  EXPECT_EQ(values["gear-ratio"], 3.5);  // in its unit; the word is 350
  EXPECT_EQ(values["battery-type"], "lifepo");
  EXPECT_EQ(values["timing"], "fix");
  EXPECT_EQ(values["fix-timing"], 12);
  EXPECT_EQ(values["bec-voltage"], 6000);
}

TEST_F(WriteTest, ARefusedValueWritesNothingAndNamesEveryRefusal) {
  const struct {
    std::string preset;
    std::string assignment;
    std::string message;
  } cases[] = {
      {"talon", "gear-ratio=800", "gear-ratio: '800' is not allowed. Allowed: 0.00..655.00:1"},
      {"talon", "bec-voltage=4999", "bec-voltage: '4999' is not allowed. Allowed: 5000..8000 mV"},
      {"talon", "pole-count=13", "pole-count: '13' is not allowed. Allowed: 2, 4 … 32"},
      {"talon", "battery-type=lead",
       "battery-type: 'lead' is not allowed. Allowed: nimh, lipo, "
       "lifepo"},
      {"talon", "nosuch=1", "Unknown setting 'nosuch'."},
      {"talon", "gear-ratio", "'gear-ratio' is not KEY=VALUE."},
      {"orca", "pole-count=14", "pole-count: this ESC family does not have this setting."},
      {"talon", "pack-cutoff=12000",
       "pack-cutoff: only the 92-byte settings block holds this setting."},
      {"talon", "word-14=1", "word-14: this value is only carried along and cannot be set."},
  };
  for (const auto& c : cases) {
    const CliResult result =
        runOnState(c.preset, {"set", "p-part=5", c.assignment, "fix-timing=12"});
    EXPECT_EQ(result.exitCode, 3) << c.assignment;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with("Nothing was written to the ESC.\n")) << result.err;
    EXPECT_FALSE(traceHasWrites()) << c.assignment;
    EXPECT_FALSE(std::filesystem::exists(path("state.json")));
  }
  const CliResult both = runOnState("talon", {"set", "gear-ratio=800", "bec-voltage=1"});
  EXPECT_NE(both.err.find("gear-ratio:"), std::string::npos);
  EXPECT_NE(both.err.find("bec-voltage:"), std::string::npos);
}

// On a terminal the transfers draw a bar that ends full: the block read at the start (header and
// two chunks), the write (lock, protection off, erase, address, two chunks, protection on, unlock)
// and the read-back. Not with --json, and not when standard error is no terminal.
TEST_F(WriteTest, WritesShowTheirProgressOnATerminal) {
  terminal = true;
  CliResult result = runOnState("talon", {"set", "bec-voltage=6000"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("\rTransfer [##############################] 3/3\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("\rTransfer [##############################] 8/8\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Transfer [###############               ] 4/8"), std::string::npos)
      << result.err;

  result = runOnState("talon", {"--json", "set", "bec-voltage=7000"});
  EXPECT_EQ(result.err.find("Transfer"), std::string::npos);
  terminal = false;
  result = runOnState("talon", {"set", "bec-voltage=6500"});
  EXPECT_EQ(result.err.find("Transfer"), std::string::npos);
}

TEST_F(WriteTest, SettingWhatTheEscHoldsWritesNothing) {
  const CliResult result = runOnState("talon", {"--json", "set", "bec-voltage=5600"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.json()["outcome"], "unchanged");
  EXPECT_FALSE(traceHasWrites());
}

struct DefaultsCase {
  std::string preset;
  std::string model;
  unsigned blockLength;   // the form the defaults keep
  bool autoTiming;        // flags bit 9 after the defaults
  unsigned blockVersion;  // written by the family's defaults
};

// The routine by family and firmware: ORCA's (block version 260, RC Car keeps flags, which the
// demonstration ORCA has with auto timing off), TALON / VESTA Zev's (1024, 80 bytes), the
// extended one for the TALON with firmware 4 (92 bytes).
TEST_F(WriteTest, DefaultsRunTheRoutineTheEscCallsFor) {
  const std::vector<DefaultsCase> cases = {
      {"talon-ext", "sail-plane", 92, true, 1024},
      {"talon", "helicopter", 80, true, 1024},
      {"vesta", "rc-car", 80, true, 1024},
      {"orca", "sports-plane", 80, true, 260},
  };
  for (const DefaultsCase& c : cases) {
    std::filesystem::remove(path("state.json"));
    const CliResult result = runOnState(c.preset, {"defaults", c.model});
    ASSERT_EQ(result.exitCode, 0) << c.preset << result.err;
    const CliResult info =
        run({"--demo", c.preset, "--demo-state", file("state.json"), "--json", "info"});
    EXPECT_EQ(info.json()["block"]["length"], c.blockLength) << c.preset;
    EXPECT_EQ(info.json()["block"]["version"], c.blockVersion) << c.preset;
    EXPECT_EQ(info.json()["block"]["checksum"]["valid"], true);
    EXPECT_EQ(settings(c.preset)["timing"], c.autoTiming ? "auto" : "fix") << c.preset;
  }
}

TEST_F(WriteTest, WriteTakesBackASavedFileAndRefusesAnotherEscType) {
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  ASSERT_EQ(runOnState("talon", {"set", "bec-voltage=7000"}).exitCode, 0);
  ASSERT_EQ(settings("talon")["bec-voltage"], 7000);
  const CliResult back = runOnState("talon", {"write", file("talon.json")});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(settings("talon")["bec-voltage"], 5600);

  std::filesystem::remove(path("state.json"));
  const CliResult other = runOnState("talon-ext", {"write", file("talon.json")});
  EXPECT_EQ(other.exitCode, 3);
  EXPECT_NE(other.err.find("holds the settings of a TALON 160 with a 80-byte block; the connected "
                           "ESC is a TALON 200 with a 92-byte block."),
            std::string::npos)
      << other.err;
  EXPECT_FALSE(traceHasWrites());
}

TEST_F(WriteTest, RestoreLatestNeedsABackupOfTheType) {
  const CliResult result = runOnState("talon", {"restore", "--latest"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("No backup of this ESC type in " + file("backups")), std::string::npos)
      << result.err;
  EXPECT_FALSE(traceHasWrites());
}

// The way back after a failed write: one backup folder with a backup that a clock two hours ahead
// dated later than everything after it, and two ESCs of the same type (TALON 160), each in its own
// state file.
class WayBackTest : public CliTest {
 protected:
  // The folder's name holds a blank and a quote: the printed command must quote it for a shell.
  std::string folder() const { return file("back ups") + "/pilot's"; }

  CliResult onEsc(const std::string& esc, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--demo", "talon", "--demo-state", file(esc + ".json"),
                                         "--backup-dir", folder()});
    return run(arguments);
  }
  json value(const std::string& esc, const std::string& key) {
    const CliResult result = onEsc(esc, {"--json", "show"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const json document = result.json();
    for (const json& row : document["settings"]) {
      if (row["key"] == key)
        return row["value"];
    }
    return nullptr;
  }
  // A TALON 160 backup at 6400 mV, saved when the clock was two hours ahead of the runs' 18:30:15.
  void saveBackupDatedAhead() {
    ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
    settings::FileReadResult read = settings::readSettingsFile(path("talon.json"));
    ASSERT_TRUE(read.file.has_value()) << read.detail;
    read.file->block.set(params::field::becVoltage, std::uint16_t{6400});
    storeChecksum(read.file->block);
    const auto ahead =
        std::chrono::system_clock::time_point{} + std::chrono::seconds{1797100215} + 2h;
    ASSERT_TRUE(settings::saveBackup(folder(), *read.file, ahead).created);
  }
};

struct FailedWriteCase {
  std::string fault;
  int exitCode;
  std::string says;  // how the message begins
};

class FailedWrite : public WayBackTest, public ::testing::WithParamInterface<FailedWriteCase> {};

// The failure names the backup made just before it in full and prints the command that writes
// exactly that file, quoted for a shell; a store to the other ESC in between changes nothing.
TEST_P(FailedWrite, NamesTheBackupAndTheCommandThatWritesExactlyIt) {
  const FailedWriteCase& c = GetParam();
  saveBackupDatedAhead();
  const CliResult failed = onEsc("a", {"--demo-fault", c.fault, "set", "bec-voltage=7000"});
  EXPECT_EQ(failed.exitCode, c.exitCode) << failed.err;
  const std::string backup =
      (std::filesystem::path(folder()) / "TALON-160-20261212-183015.json").string();
  // Quoted for a POSIX shell, or for cmd and PowerShell (the name has a space).
  const std::string typed =
      std::filesystem::path::preferred_separator == '\\'
          ? "\"" + backup + "\""
          : "'" + file("back ups") + "/pilot'\\''s/TALON-160-20261212-183015.json'";
  EXPECT_NE(failed.err.find(c.says + " Its settings from before the write are in the backup " +
                            backup + "; this writes them back:\n  trimwerk-cli restore " + typed +
                            "\n"),
            std::string::npos)
      << failed.err;
  EXPECT_EQ(failed.err.find("window"), std::string::npos) << failed.err;

  // ESC B of the same type is set twice: its backups are saved after A's.
  ASSERT_EQ(onEsc("b", {"set", "bec-voltage=6500"}).exitCode, 0);
  ASSERT_EQ(onEsc("b", {"set", "bec-voltage=6600"}).exitCode, 0);

  const CliResult restored = onEsc("a", {"restore", backup});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(value("a", "bec-voltage"), 5600) << "what A held before the failed write";
  EXPECT_EQ(value("b", "bec-voltage"), 6600);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, FailedWrite,
    ::testing::Values(FailedWriteCase{"unplug-after-erase", 4,
                                      "The write failed. The ESC may now hold an erased settings "
                                      "page."},
                      FailedWriteCase{"corrupt-write", 5,
                                      "The settings read back from the ESC differ from those "
                                      "written."}),
    [](const auto& info) {
      std::string name = info.param.fault;
      std::erase(name, '-');
      return name;
    });

// "--latest" is the backup saved last, not the one a wrong clock dated latest.
TEST_F(WayBackTest, RestoreLatestTakesTheBackupSavedLast) {
  saveBackupDatedAhead();
  ASSERT_EQ(onEsc("a", {"set", "bec-voltage=7000"}).exitCode, 0);
  const CliResult latest = onEsc("a", {"--json", "restore", "--latest", "--dry-run"});
  ASSERT_EQ(latest.exitCode, 0) << latest.err;
  EXPECT_EQ(latest.json()["file"],
            (std::filesystem::path(folder()) / "TALON-160-20261212-183015.json").string());
  const CliResult written = onEsc("a", {"restore", "--latest"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(value("a", "bec-voltage"), 5600);
}

// With several ESCs of one type, the list says how each backup differs from the connected ESC,
// newest first by the order of saving; on an ESC without valid settings it still lists them.
TEST_F(WayBackTest, BackupsSayHowEachDiffersFromTheConnectedEsc) {
  saveBackupDatedAhead();
  ASSERT_EQ(onEsc("a", {"set", "bec-voltage=7000"}).exitCode, 0);  // backs up A at 5600
  ASSERT_EQ(onEsc("b", {"set", "pole-count=10"}).exitCode, 0);     // backs up B at 5600
  ASSERT_EQ(onEsc("b", {"set", "bec-voltage=6000"}).exitCode, 0);  // backs up B, 10 poles

  const CliResult listed = onEsc("a", {"--json", "backups"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const json backups = listed.json()["backups"];
  ASSERT_EQ(backups.size(), 3u) << backups;  // A's 5600 and B's 5600 are the same bytes: one file
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> differing;
  for (const json& backup : backups) {
    names.push_back(std::filesystem::path(backup["path"].get<std::string>()).filename().string());
    std::vector<std::string> keys;
    for (const json& difference : backup["differences"])
      keys.push_back(difference["key"].get<std::string>() + "=" +
                     difference["after"].get<std::string>());
    differing.push_back(keys);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"TALON-160-20261212-183015-2.json",
                                             "TALON-160-20261212-183015.json",
                                             "TALON-160-20261212-203015.json"}));
  EXPECT_EQ(differing,
            (std::vector<std::vector<std::string>>{{"bec-voltage=5600mV", "pole-count=10"},
                                                   {"bec-voltage=5600mV"},
                                                   {"bec-voltage=6400mV"}}));
  EXPECT_EQ(backups[0]["backupNumber"], 3);

  const CliResult text = onEsc("a", {"backups"});
  EXPECT_EQ(columns(lineStartingWith(text.out, "Saved")),
            (std::vector<std::string>{"Saved", "ESC", "File", "Differs from the ESC"}));
  EXPECT_EQ(columns(lineStartingWith(text.out, "2026-12-12T18:30:15Z")).back(),
            "bec-voltage=5600mV, pole-count=10")
      << text.out;
}

TEST_F(WayBackTest, BackupsListForAnEscWithoutValidSettings) {
  saveBackupDatedAhead();
  const CliResult result = run({"--demo", "erased", "--backup-dir", folder(), "--json", "backups"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_EQ(result.json()["backups"].size(), 1u);
  EXPECT_TRUE(result.json()["backups"][0]["differences"].is_null());
  EXPECT_NE(result.err.find("The ESC holds no valid settings to compare the backups with."),
            std::string::npos)
      << result.err;
}

struct NothingBackedUpCase {
  std::string fault;
  int exitCode;
  std::string message;
};

class NothingBackedUp : public CliTest,
                        public ::testing::WithParamInterface<NothingBackedUpCase> {};

// An ESC that held no valid settings had nothing to back up: the failure says so, and names no
// empty backup.
TEST_P(NothingBackedUp, TheFailureNamesNoEmptyBackup) {
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  const CliResult result =
      run({"--demo", "erased", "--demo-fault", GetParam().fault, "restore", file("talon.json")});
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("backup ."), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("restore \n"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, NothingBackedUp,
    ::testing::Values(
        NothingBackedUpCase{"no-reply-to-data", 4,
                            "The write failed. The ESC may now hold an erased settings page. It "
                            "held no valid settings before the write, so there was nothing to "
                            "back up"},
        NothingBackedUpCase{"corrupt-write", 5,
                            "The settings read back from the ESC differ from those written. It "
                            "held no valid settings before the write, so there was nothing to "
                            "back up"}),
    [](const auto& info) {
      std::string name = info.param.fault;
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace trimwerk::cli::testing

namespace trimwerk::cli::testing {
namespace {

// A simulated adapter that stays plugged in from run to run, as a real one on USB would, with
// faults laid in wait for the next write.
class FaultTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    sim::SimulatedInterface adapter = *sim::demoPresetInterface("talon");
    adapter.path = "/dev/hidraw3";
    device_ = transport_.plug(adapter);
    usb = [this] {
      return std::unique_ptr<link::HidTransport>(std::make_unique<link::ReportTraceTransport>(
          transport_, traffic_, link::startTraceClock()));
    };
  }

  std::map<std::string, json> settings() {
    const CliResult result = run({"--json", "show"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const json document = result.json();
    std::map<std::string, json> values;
    for (const json& row : document["settings"])
      values[row["key"].get<std::string>()] = row["value"];
    return values;
  }

  sim::SimulatedHidTransport transport_;
  std::ostringstream traffic_;
  sim::SimulatedInterface* device_ = nullptr;
};

TEST_F(FaultTest, AFailedEraseIsExitCodeFourAndTheBackupHoldsTheSettingsFromBefore) {
  sim::failNth(device_->adapter, link::CommandCode::EraseEepromPage, 1, sim::FaultKind::ErrorReply,
               sim::kErrorNotLocked);
  const CliResult result = run({"--json", "set", "bec-voltage=6000"});
  EXPECT_EQ(result.exitCode, 4) << result.err;
  EXPECT_NE(result.err.find("The write failed."), std::string::npos) << result.err;
  const json document = result.json();
  EXPECT_EQ(document["outcome"], "write-failed");
  ASSERT_TRUE(document["backup"].is_string()) << document;
  const std::string backup = document["backup"];
  EXPECT_NE(result.err.find(backup), std::string::npos);

  const CliResult saved = run({"--json", "show", backup});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const json backupDocument = saved.json();
  json backupValue;
  for (const json& row : backupDocument["settings"]) {
    if (row["key"] == "bec-voltage")
      backupValue = row["value"];
  }
  EXPECT_EQ(backupValue, 5600);
  EXPECT_EQ(settings()["bec-voltage"], 5600);
}

}  // namespace
}  // namespace trimwerk::cli::testing
