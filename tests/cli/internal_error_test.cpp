// An exception nobody expected, thrown while a sub-command runs, ends the run with exit code 70
// and a message instead of an abort, and the --json document still comes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

TEST_F(CliTest, AnExceptionDuringASubCommandIsToldAndExitsWithSeventy) {
  CliEnvironment environment;
  environment.getenv = fakeGetenv;
  environment.pause = [](std::chrono::milliseconds) {};
  environment.makeUsb = [] {
    ADD_FAILURE() << "the real USB transport was asked for";
    return std::unique_ptr<link::HidTransport>(std::make_unique<sim::SimulatedHidTransport>());
  };
  // `save` asks the clock for the file's savedAt.
  environment.now = []() -> std::chrono::system_clock::time_point {
    throw std::runtime_error("the clock broke");
  };
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode =
      runCli({"--backup-dir", file("backups"), "--demo", "talon", "--json", "save", file("t.json")},
             out, err, environment);
  EXPECT_EQ(exitCode, 70);
  const std::string message =
      "trimwerk-cli stopped on an internal error: the clock broke\nWhat the ESC holds now is not "
      "known: read its settings again before going on.\n";
  EXPECT_EQ(err.str(), message);
  const nlohmann::json document = nlohmann::json::parse(out.str());
  EXPECT_EQ(document["exitCode"], 70);
  ASSERT_EQ(document["messages"].size(), 1u);
  EXPECT_EQ(document["messages"][0]["level"], "error");
}

}  // namespace
}  // namespace trimwerk::cli::testing
