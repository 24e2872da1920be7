// trimwerk-cli's command table: every row is a sub-command the parser takes, the dispatch runs and
// the help lists; the model names stand for the window's model types; the exit codes are listed
// as they are.
#include <gtest/gtest.h>

#include <string>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

bool holds(const std::string& text, std::string_view piece) {
  return text.find(piece) != std::string::npos;
}

// The sub-commands as the tool has always had them; a row lost or renamed fails here.
TEST(CommandTable, HoldsEverySubCommand) {
  std::vector<std::string_view> names;
  for (const Command& command : commands())
    names.push_back(command.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"info", "show", "save", "write", "set",
                                                  "defaults", "diff", "backups", "restore", "watch",
                                                  "keys", "help", "completion"}));
}

// Each row reaches the parser and the help with its arguments and flags.
TEST_F(CliTest, EveryRowOfTheTableHasItsHelp) {
  const CliResult overview = run({"--help"});
  for (const Command& command : commands()) {
    // The build's own sub-command is left out of the overview; it still has its help.
    EXPECT_EQ(holds(overview.out, "  " + std::string(command.name) + " "), !command.hidden)
        << command.name;
    const CliResult help = run({std::string(command.name), "--help"});
    EXPECT_EQ(help.exitCode, 0) << command.name;
    EXPECT_TRUE(holds(help.out, helpText(command.summary, res::Language::English))) << command.name;
    if (command.arguments) {
      EXPECT_TRUE(holds(help.out, command.arguments->name)) << command.name;
    }
    for (const CommandFlag& flag : command.flags)
      EXPECT_TRUE(holds(help.out, flag.name)) << command.name << " " << flag.name;
  }
  for (const CommonOption& option : commonOptions())
    EXPECT_TRUE(holds(overview.out, option.name)) << option.name;
}

// The dispatch runs the row's own handler: each read-only sub-command on the demonstration TALON
// writes the member of the --json document that only it writes.
TEST_F(CliTest, TheDispatchRunsTheNamedSubCommand) {
  struct Case {
    std::vector<std::string> arguments;
    const char* member;  // a member of the document only this command writes
  };
  const Case cases[] = {
      {{"info"}, "adapter"},
      {{"show"}, "settings"},
      {{"backups", "--all"}, "backups"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--demo", "talon", "--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliResult result = run(arguments);
    ASSERT_EQ(result.exitCode, 0) << c.arguments.front() << result.err;
    EXPECT_EQ(result.json()["command"], c.arguments.front());
    EXPECT_TRUE(result.json().contains(c.member)) << c.arguments.front() << result.out;
  }
}

// The names `defaults` takes, each for the model type of the window's dialog at its place.
TEST(ModelNames, StandForTheWindowsModelTypes) {
  using params::ModelType;
  EXPECT_EQ(modelTypeNamed("sail-plane"), ModelType::SailPlane);
  EXPECT_EQ(modelTypeNamed("sports-plane"), ModelType::SportsPlane);
  EXPECT_EQ(modelTypeNamed("helicopter"), ModelType::Helicopter);
  EXPECT_EQ(modelTypeNamed("rc-car"), ModelType::RcCar);
  EXPECT_EQ(modelTypeNamed("boat"), std::nullopt);
  EXPECT_EQ(modelTypeNamed(""), std::nullopt);
}

TEST_F(CliTest, HelpListsEveryExitCodeAsTheTableSays) {
  const CliResult result = run({"--help"});
  EXPECT_TRUE(holds(result.out,
                    "Exit codes:\n"
                    "  0  done\n"
                    "  1  wrong usage; for diff: the two sides differ\n"
                    "  2  no adapter, no ESC ready, or its settings could not be read\n"
                    "  3  a value or file refused (nothing written)\n"
                    "  4  the write failed (the message names the backup)\n"
                    "  5  the verification found a difference\n"
                    "  6  the adapter is busy or not accessible\n"
                    " 70  an internal error stopped the run (read the ESC again)\n"))
      << result.out;
}

// The lists a help text names come from the same lists the parser takes.
TEST_F(CliTest, HelpNamesTheValuesTheParserTakes) {
  EXPECT_TRUE(
      holds(run({"defaults", "--help"}).out, "sail-plane, sports-plane, helicopter or rc-car."));
  EXPECT_TRUE(holds(run({"--help"}).out,
                    "fail during the next write: unplug-after-erase, corrupt-write or "
                    "no-reply-to-data."));
}

// restore takes a FILE or --latest, never both and never neither.
TEST_F(CliTest, RestoreNeedsAFileOrLatest) {
  const CliResult neither = run({"--demo", "talon", "restore"});
  EXPECT_EQ(neither.exitCode, 1);
  EXPECT_EQ(neither.err,
            "restore: name a backup FILE or give --latest\nRun with --help for more "
            "information.\n");
  EXPECT_EQ(run({"--demo", "talon", "restore", "a.json", "--latest"}).exitCode, 1);
}

}  // namespace
}  // namespace trimwerk::cli::testing
