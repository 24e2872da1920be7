// trimwerk-cli over the device set-up it shares with the window: the trace targets both refuse
// (the same table as the window's), a trace that stops at its first failed write, the state file's
// lock, a state file that cannot be saved, and standard output that cannot be written. A read-only
// state folder, made with POSIX calls, is in device_setup_posix_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <streambuf>

#include "cli_fixture.h"
#include "rig/device_rig.h"
#include "support/test_files.h"
#include "support/trace_targets.h"

namespace trimwerk::cli::testing {
namespace {

namespace fs = std::filesystem;
using trimwerk::testing::TraceScene;
using trimwerk::testing::TraceTargetCase;

class CliTraceTargets : public CliTest, public ::testing::WithParamInterface<TraceTargetCase> {};

TEST_P(CliTraceTargets, AreRefusedBeforeTheAdapterIsOpenedAndNothingIsTouched) {
  const TraceTargetCase& c = GetParam();
  const TraceScene scene{path("scene")};
  fs::create_directory(scene.folder);
  scene.make();
  const std::string target = c.target(scene);
  if (target.empty())
    GTEST_SKIP() << "this system cannot make " << c.name;
  // `save` connects first and then writes its file: the trace would be open by then.
  const CliResult result = run({"--demo", "talon", "--demo-state", scene.stateFile().string(),
                                "--backup-dir", scene.backupFolder().string(), "--trace", target,
                                "save", scene.settingsFile().string()});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err, trimwerk::testing::traceRefusal(target, c.reason) + "\n");
  EXPECT_EQ(result.out, "");
  scene.expectUntouched(c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, CliTraceTargets,
                         ::testing::ValuesIn(trimwerk::testing::traceTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST_F(CliTest, ATraceThatCannotBeWrittenIsToldOnceAndTheCommandGoesOn) {
  CliResult result;
  {
    trimwerk::testing::FileSizeLimit full(100);  // less than one line of the trace
    if (!full.ok())
      GTEST_SKIP() << "this system cannot limit the size of a file";
    result = run({"--demo", "talon", "--trace", file("trace.txt"), "show"});
  }
  EXPECT_EQ(result.exitCode, 0) << "the command's own exit code";
  EXPECT_EQ(occurrences(result.err, "The trace file " + file("trace.txt") +
                                        " cannot be written (File too large). The trace stops "
                                        "here; the program goes on.\n"),
            1u)
      << result.err;
  EXPECT_NE(result.out.find("bec-voltage"), std::string::npos) << "the settings are shown";
}

// Two runs on one state file: the second waits for nothing and changes nothing; it says that the
// file is in use, with the exit code of a busy adapter.
TEST_F(CliTest, AStateFileInUseIsRefusedAsBusy) {
  const std::string state = file("esc.json");
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=6000"}).exitCode, 0);
  const std::string before = TraceScene::contents(state);
  {
    const res::StringTable strings(res::Language::English);
    rig::RigRequest request;
    request.demoPreset = "talon";
    request.demoState = state;
    auto holder = rig::DeviceRig::open(request, rig::RigEnvironment{strings, {}, {}, {}});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<rig::DeviceRig>>(holder));

    const CliResult busy =
        run({"--demo", "talon", "--demo-state", state, "--json", "set", "bec-voltage=7000"});
    EXPECT_EQ(busy.exitCode, 6);
    EXPECT_EQ(busy.err, "The demonstration state file " + state +
                            " is in use by another Trimwerk. Close the other Trimwerk first.\n");
    EXPECT_EQ(busy.json()["exitCode"], 6);
    EXPECT_EQ(TraceScene::contents(state), before);
  }
  EXPECT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=7000"}).exitCode, 0);
}

// The state file is the simulated ESC: a write it could not keep is a failed write (exit 4), and
// the file holds what the write had reached, as a real ESC after a power cut would.
TEST_F(CliTest, AStateFileThatCannotBeSavedIsAFailedWrite) {
  fs::create_directory(path("state"));
  const std::string state = file("state/esc.json");
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=6000"}).exitCode, 0);
  // During the erase's wait the folder goes away: the erased page is saved already, nothing after.
  onPause = [this](std::chrono::milliseconds duration) {
    if (duration == std::chrono::milliseconds(1000) && fs::exists(path("state")))
      fs::rename(path("state"), path("away"));
  };
  const CliResult failed =
      run({"--demo", "talon", "--demo-state", state, "--json", "set", "bec-voltage=7000"});
  onPause = {};
  EXPECT_EQ(failed.exitCode, 4) << failed.err;
  const nlohmann::json document = failed.json();
  EXPECT_EQ(document["outcome"], "write-failed");
  EXPECT_NE(
      failed.err.find("The settings were not kept: the demonstration state file could not "
                      "be saved, so the simulated ESC does not hold them for the next start:"),
      std::string::npos)
      << failed.err;
  EXPECT_EQ(failed.err.find("successfully"), std::string::npos) << failed.err;

  fs::rename(path("away"), path("state"));
  const CliResult next = run({"--demo", "talon", "--demo-state", state, "show"});
  EXPECT_EQ(next.exitCode, 2) << "the next start finds the erased page";
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "restore", "--latest"}).exitCode, 0);
  const CliResult restored = run({"--demo", "talon", "--demo-state", state, "show"});
  EXPECT_NE(lineStartingWith(restored.out, "bec-voltage").find("6000mV"), std::string::npos)
      << restored.out;
}

// A stream that takes nothing, as standard output on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;  // a command that did its work ends in 4; a failed one keeps its own code
};

class LostOutput : public CliTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(LostOutput, EndsInAnErrorWithAMessage) {
  FullBuffer full;
  std::ostream out(&full);
  output = &out;
  const CliResult result = run(GetParam().arguments);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(
      occurrences(result.err, "Standard output could not be written; the output is incomplete.\n"),
      1u)
      << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LostOutput,
    ::testing::Values(OutputCase{"Show", {"--demo", "talon", "show"}, 4},
                      OutputCase{"Json", {"--demo", "talon", "--json", "info"}, 4},
                      OutputCase{"Help", {"--help"}, 4},
                      OutputCase{"NoEscKeepsItsCode", {"--demo", "no-esc", "--json", "info"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::cli::testing
