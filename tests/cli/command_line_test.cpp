// The command line: help on every level, the version, and every kind of wrong usage ending in
// exit code 1 with a message on standard error and nothing sent to any adapter.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

using Arguments = std::vector<std::string>;

TEST_F(CliTest, HelpOnEveryLevelGoesToStandardOutputWithExitCodeZero) {
  // Each case pairs the arguments with a piece of text that only the help asked for contains; "-h"
  // stands in for "--help".
  const std::vector<std::pair<Arguments, std::string>> cases = {
      {{"--help"}, "Subcommands:"},        {{"-h"}, "Exit codes:"},
      {{"info", "--help"}, "info"},        {{"show", "--help"}, "--all"},
      {{"set", "--help"}, "KEY=VALUE"},    {{"defaults", "--help"}, "sail-plane"},
      {{"restore", "--help"}, "--latest"}, {{"write", "--help"}, "--dry-run"},
  };
  for (const auto& [arguments, expected] : cases) {
    const CliResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments.front();
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
    // Help is no error, so nothing may reach standard error.
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTest, HelpListsTheDemonstrationPresetsAndTheExitCodes) {
  const CliResult result = run({"--help"});
  for (const char* text : {"talon-ext", "bootloader", "no-esc", "6  the adapter is busy"})
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

TEST_F(CliTest, VersionNamesTheProgramAndItsVersion) {
  const CliResult result = run({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  // The exact text, newline included, with nothing before or after it.
  EXPECT_EQ(result.out, "trimwerk-cli 1.1.0\n");
}

TEST_F(CliTest, WrongUsageEndsWithExitCodeOneAndAMessage) {
  // Each case adds or lacks something the parser refuses: no sub-command, an unknown sub-command,
  // flag, preset or language, demo options without --demo, too few or too many arguments, both
  // FILE and --latest, or a second sub-command.
  const std::vector<Arguments> cases = {
      {},
      {"frobnicate"},
      {"--demo", "talon", "info", "--frobnicate"},
      {"--demo", "nosuch", "info"},
      {"--demo-state", "x.json", "info"},
      {"--demo-fault", "corrupt-write", "info"},
      {"--demo", "talon", "--lang", "fr", "info"},
      {"--demo", "talon", "set"},
      {"--demo", "talon", "defaults"},
      {"--demo", "talon", "defaults", "boat"},
      {"--demo", "talon", "save"},
      {"--demo", "talon", "write"},
      {"--demo", "talon", "diff"},
      {"--demo", "talon", "diff", "a", "b", "c"},
      {"--demo", "talon", "restore"},
      {"--demo", "talon", "restore", "a.json", "--latest"},
      {"--demo", "talon", "info", "show"},
  };
  for (const Arguments& arguments : cases) {
    const CliResult result = run(arguments);
    std::string line;
    // The joined arguments label a failure with the case that caused it.
    for (const auto& argument : arguments)
      line += argument + " ";
    EXPECT_EQ(result.exitCode, 1) << line;
    EXPECT_FALSE(result.err.empty()) << line;
    // Wrong usage writes nothing to standard output, so a script reading it gets no half document.
    EXPECT_EQ(result.out, "") << line;
  }
}

TEST_F(CliTest, CommonOptionsMayFollowTheSubCommand) {
  // --demo and --json come after "info" and still take effect.
  const CliResult result = run({"info", "--demo", "orca", "--json"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.json()["esc"]["family"], "ORCA");
}

}  // namespace
}  // namespace trimwerk::cli::testing
