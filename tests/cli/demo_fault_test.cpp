// Each demonstration fault gives its exit code, names the backup, and loses nothing: the next run
// restores the settings from before the failed write.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

// Runs each demonstration fault against a write of two settings to a simulated ESC kept in a state
// file, then checks the exit code, the outcome and the named backup, reads that backup, and
// restores it to get the earlier values back. FaultCase pairs one fault with the exit code and
// outcome it must give. DemoFaultTest's onState puts every run on one state file, and setting
// reads a single value through a --json show. A second test erases the settings page and refills
// it from a saved file, then from defaults.
struct FaultCase {
  std::string fault;
  int exitCode;
  std::string outcome;
};

class DemoFaultTest : public CliTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Puts the preset and the state file before the caller's words, so each run sees the simulated
  // ESC exactly as the previous run left it.
  CliResult onState(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"--demo", "talon-ext", "--demo-state", file("state.json")});
    return run(arguments);
  }
  // Returns the value through wordOrChoice, or null when no row has the key; a failed show is
  // recorded but does not end the test.
  json setting(const std::string& key) {
    const CliResult result = onState({"--json", "show"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const json document = result.json();
    for (const json& row : document["settings"]) {
      if (row["key"] == key)
        return wordOrChoice(row);
    }
    return nullptr;
  }
};

TEST_P(DemoFaultTest, GivesItsExitCodeAndLosesNothing) {
  const FaultCase& c = GetParam();
  // Gives the failed write below a known earlier value, 6000, for the backup and the restore to
  // bring back.
  ASSERT_EQ(onState({"set", "bec-voltage=6000"}).exitCode, 0);

  const CliResult failed =
      onState({"--json", "--demo-fault", c.fault, "set", "bec-voltage=7000", "gear-ratio=2"});
  EXPECT_EQ(failed.exitCode, c.exitCode) << failed.err;
  const json document = failed.json();
  EXPECT_EQ(document["exitCode"], c.exitCode);
  EXPECT_EQ(document["outcome"], c.outcome);
  ASSERT_TRUE(document["backup"].is_string()) << document;
  const std::string backup = document["backup"];
  // The backup's path must also be in the error text, so a run without --json still names it.
  EXPECT_NE(failed.err.find(backup), std::string::npos) << failed.err;
  if (c.outcome == "mismatch") {
    EXPECT_FALSE(document["mismatches"].empty());
  }

  // The backup holds what the ESC held before the failed write.
  const CliResult kept = run({"--json", "show", backup});
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  const json keptDocument = kept.json();
  json keptValue;
  for (const json& row : keptDocument["settings"]) {
    if (row["key"] == "bec-voltage")
      keptValue = row["value"];
  }
  EXPECT_EQ(keptValue, 6000);

  // The newest backup is the one the failed write named, since it was made after the first set.
  const CliResult restored = onState({"restore", "--latest"});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(setting("bec-voltage"), 6000);
  EXPECT_EQ(setting("gear-ratio"), 100);
}

// Hyphens are dropped because a test parameter name may hold only letters, digits and underscores,
// so unplug-after-erase becomes unplugaftererase.
INSTANTIATE_TEST_SUITE_P(EveryFault, DemoFaultTest,
                         ::testing::Values(FaultCase{"unplug-after-erase", 4, "write-failed"},
                                           FaultCase{"no-reply-to-data", 4, "write-failed"},
                                           FaultCase{"corrupt-write", 5, "mismatch"}),
                         [](const auto& info) {
                           std::string name = info.param.fault;
                           std::erase(name, '-');
                           return name;
                         });

// An ESC whose settings page is erased (a write that never finished): nothing can be read or set,
// but a file, a backup or defaults give it valid settings again.
TEST_F(CliTest, AnEscWithoutValidSettingsTakesAFileOrDefaults) {
  // A healthy talon settings file, to be written onto the erased ESC later.
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  const std::vector<std::string> erased = {"--demo", "erased", "--demo-state", file("state.json")};
  auto onErased = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), erased.begin(), erased.end());
    return run(arguments);
  };
  // Each command fails alike with exit 2 and points to restore --latest.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"show"}, {"info"}, {"set", "bec-voltage=6000"}}) {
    const CliResult result = onErased(command);
    EXPECT_EQ(result.exitCode, 2) << command[0];
    EXPECT_NE(result.err.find("The ESC holds no valid settings"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("'trimwerk-cli restore --latest' writes the newest backup back"),
              std::string::npos)
        << result.err;
  }

  const CliResult restored = onErased({"--json", "restore", file("talon.json")});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(restored.json()["outcome"], "stored");
  EXPECT_TRUE(restored.json()["backup"].is_null()) << "an erased page has nothing to back up";
  const CliResult info = onErased({"--json", "info"});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(info.json()["block"]["checksum"]["valid"], true);
  EXPECT_EQ(onErased({"diff", file("talon.json")}).out, "No differences.\n");

  // Without the restored state file, the next run starts from the erased page again.
  std::filesystem::remove(path("state.json"));
  EXPECT_EQ(onErased({"defaults", "sail-plane"}).exitCode, 0);
  // The sail-plane defaults are checked by the block length that info reports.
  EXPECT_EQ(onErased({"--json", "info"}).json()["block"]["length"], 80);
}

}  // namespace
}  // namespace trimwerk::cli::testing
