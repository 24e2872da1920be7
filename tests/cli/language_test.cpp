// Messages in German on request, numbers always with a decimal point. How the language follows the
// environment on POSIX systems is in language_posix_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "res/text_id.h"

namespace trimwerk::cli::testing {
namespace {

TEST_F(CliTest, GermanShowHasGermanLabelsAndDecimalPoints) {
  const CliResult result = run({"--lang", "de", "--demo", "talon", "show"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Regler: TALON 160\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Schlüssel"), std::string::npos);
  EXPECT_EQ(columns(lineStartingWith(result.out, "gear-ratio")),
            (std::vector<std::string>{"gear-ratio", "Übersetzung", "1.00:1", "0.00..655.00:1"}))
      << result.out;
}

// Every text of the command table is in both languages, and the German one is not the English.
TEST(CommandTableTexts, EveryHelpTextIsInEnglishAndGerman) {
  std::vector<res::TextId> ids;
  for (const CommonOption& option : commonOptions())
    ids.push_back(option.help);
  for (const Command& command : commands()) {
    ids.push_back(command.summary);
    if (command.arguments && command.arguments->help != res::TextId{})
      ids.push_back(command.arguments->help);
    for (const CommandFlag& flag : command.flags)
      ids.push_back(flag.help);
  }
  for (const ExitCodeMeaning& exit : kExitCodeMeanings)
    ids.push_back(exit.meaning);
  for (const res::TextId id : ids) {
    const std::u16string_view english = res::lookupString(res::Language::English, id);
    const std::u16string_view german = res::lookupString(res::Language::German, id);
    EXPECT_FALSE(english.empty()) << res::number(id);
    EXPECT_FALSE(german.empty()) << res::number(id);
    EXPECT_NE(english, german) << res::number(id);
  }
}

}  // namespace
}  // namespace trimwerk::cli::testing
