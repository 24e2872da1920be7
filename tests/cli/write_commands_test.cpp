// The sub-commands that write: set, write, defaults and restore. What they would change is shown
// first; a dry run sends no write command; a refused value or file writes nothing; a write that
// went through can be read back by the next run from the demonstration state file.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_fixture.h"
#include "link/report_trace.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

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
  EXPECT_EQ(values["gear-ratio"], 350);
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
