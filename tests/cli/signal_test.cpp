// A request to end the run (Ctrl+C, SIGTERM, a closed terminal, SIGQUIT) that comes during a store
// waits until the store's outcome is told and the JSON document written; then the run ends with
// 128 + the signal's number. The signal is raised in-process from the pause between two adapter
// commands of the write, so it always comes at the same step.
#include <gtest/gtest.h>

#include <csignal>

#include "cli_fixture.h"
#include "link/signal_hold.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

struct SignalCase {
  int signal;
  const char* name;
  int exitStatus;
};

struct FaultCase {
  const char* fault;  // --demo-fault, or empty for none
  const char* outcome;
  const char* message;  // the start of the message that tells the outcome
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << (*c.fault != '\0' ? c.fault : "no fault");
}

constexpr SignalCase kSignals[] = {
    {SIGINT, "SIGINT", 130},
    {SIGTERM, "SIGTERM", 143},
    {SIGHUP, "SIGHUP", 129},
    {SIGQUIT, "SIGQUIT", 131},
};

constexpr FaultCase kFaults[] = {
    {"", "stored", "The configuration parameters has been transfered to the ESC successfully"},
    {"corrupt-write", "mismatch",
     "The settings read back from the ESC differ from those written. Its settings from before the "
     "write are in the backup "},
    {"unplug-after-erase", "write-failed",
     "The write failed. The ESC may now hold an erased settings page."},
};

class SignalDuringStore : public CliTest,
                          public ::testing::WithParamInterface<std::tuple<SignalCase, FaultCase>> {
};

TEST_P(SignalDuringStore, WaitsUntilTheOutcomeIsToldThenEndsWithItsStatus) {
  const auto& [signal, fault] = GetParam();
  bool raised = false;
  onPause = [&raised, number = signal.signal](std::chrono::milliseconds) {
    // Only inside the store: anywhere else the signal would end the test program.
    if (!raised && link::SignalHold::active()) {
      raised = true;
      std::raise(number);
    }
  };
  std::vector<std::string> arguments = {"--demo", "talon", "--json"};
  if (*fault.fault != '\0')
    arguments.insert(arguments.end(), {"--demo-fault", fault.fault});
  arguments.insert(arguments.end(), {"set", "bec-voltage=7000"});

  const CliResult result = run(arguments);
  ASSERT_TRUE(raised) << "the store's pauses never came";
  EXPECT_EQ(result.exitCode, signal.exitStatus) << result.err;

  const json document = result.json();
  EXPECT_EQ(document["exitCode"], signal.exitStatus);
  EXPECT_EQ(document["signal"], signal.name);
  EXPECT_EQ(document["outcome"], fault.outcome);
  const std::string ended = std::string("Ended by ") + signal.name +
                            ", which came while the ESC was being written: the write was finished "
                            "and its outcome told first.";
  ASSERT_FALSE(document["messages"].empty());
  EXPECT_EQ(document["messages"].back()["text"], ended);
  bool outcomeTold = false;
  for (const json& message : document["messages"])
    outcomeTold = outcomeTold || message["text"].get<std::string>().starts_with(fault.message);
  EXPECT_TRUE(outcomeTold) << document["messages"];
  // The way back is there before the run ends, and named when the write went wrong.
  ASSERT_TRUE(document["backup"].is_string()) << document;
  if (std::string(fault.outcome) != "stored") {
    EXPECT_NE(result.err.find(document["backup"].get<std::string>()), std::string::npos)
        << result.err;
  }
  EXPECT_NE(result.err.find(ended), std::string::npos) << result.err;

  // The hold is over: the signal has its usual handling again.
  struct sigaction now {};
  ASSERT_EQ(sigaction(signal.signal, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(EverySignalAndFault, SignalDuringStore,
                         ::testing::Combine(::testing::ValuesIn(kSignals),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           std::string fault = std::get<1>(info.param).fault;
                           std::erase(fault, '-');
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  (fault.empty() ? "none" : fault);
                         });

// Without a signal nothing changes: the store's own exit code, and no "signal" member.
TEST_F(CliTest, AStoreWithoutASignalKeepsItsOwnExitCode) {
  const CliResult result = run(
      {"--demo", "talon", "--json", "--demo-fault", "corrupt-write", "set", "bec-voltage=7000"});
  EXPECT_EQ(result.exitCode, 5) << result.err;
  const json document = result.json();
  EXPECT_EQ(document["exitCode"], 5);
  EXPECT_FALSE(document.contains("signal"));
  EXPECT_EQ(result.err.find("Ended by"), std::string::npos) << result.err;
}

// Text output: the outcome's message comes first, then the one that says why the run ends.
TEST_F(CliTest, ASignalDuringAStoreIsToldAfterTheOutcomeInText) {
  bool raised = false;
  onPause = [&raised](std::chrono::milliseconds) {
    if (!raised && link::SignalHold::active()) {
      raised = true;
      std::raise(SIGTERM);
    }
  };
  const CliResult result = run({"--demo", "talon", "set", "bec-voltage=7000"});
  ASSERT_TRUE(raised);
  EXPECT_EQ(result.exitCode, 143);
  const auto stored =
      result.err.find("The configuration parameters has been transfered to the ESC successfully");
  const auto ended = result.err.find("Ended by SIGTERM");
  ASSERT_NE(stored, std::string::npos) << result.err;
  ASSERT_NE(ended, std::string::npos) << result.err;
  EXPECT_LT(stored, ended);
}

}  // namespace
}  // namespace trimwerk::cli::testing
