// Messages in the user's language: German where the interface language is German, English
// otherwise, --lang over both; numbers always with a decimal point.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

constexpr const char* kNoEscGerman =
    "Es wurde eine WAVEPUCK/TUNE-CUBE gefunden, an der jedoch kein updatefähiger Regler "
    "angeschlossen wurde.";
constexpr const char* kNoEscEnglish =
    "A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.";

struct LanguageCase {
  std::map<std::string, std::string> environment;
  std::vector<std::string> options;
  bool german;
};

TEST_F(CliTest, MessagesFollowTheInterfaceLanguageAndLangOverridesIt) {
  const std::vector<LanguageCase> cases = {
      {{{"LANG", "de_DE.UTF-8"}}, {}, true},
      {{{"LANG", "de_AT"}}, {}, true},
      {{{"LANG", "en_US.UTF-8"}}, {}, false},
      {{}, {}, false},
      {{{"LANG", "C"}}, {}, false},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, {}, true},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, {}, false},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:en"}}, {}, true},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_US:de"}}, {}, false},
      {{{"LANG", "de_DE.UTF-8"}}, {"--lang", "en"}, false},
      {{{"LANG", "en_US.UTF-8"}}, {"--lang", "de"}, true},
  };
  for (const LanguageCase& c : cases) {
    fakeEnvironment() = c.environment;
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--demo", "no-esc", "info"});
    const CliResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.german ? kNoEscGerman : kNoEscEnglish), std::string::npos)
        << result.err;
  }
}

TEST_F(CliTest, GermanRefusalNamesTheRangeAndThatNothingWasWritten) {
  fakeEnvironment()["LANG"] = "de_DE.UTF-8";
  const CliResult result = run({"--demo", "talon", "set", "gear-ratio=800"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.err,
            "gear-ratio: '800' ist nicht zulässig. Zulässig: 0.00..655.00:1\n"
            "Es wurde nichts zum Regler geschrieben.\n");
}

TEST_F(CliTest, GermanShowHasGermanLabelsAndDecimalPoints) {
  const CliResult result = run({"--lang", "de", "--demo", "talon", "show"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Regler: TALON 160\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Schlüssel"), std::string::npos);
  EXPECT_EQ(columns(lineStartingWith(result.out, "gear-ratio")),
            (std::vector<std::string>{"gear-ratio", "Übersetzung", "1.00:1", "0.00..655.00:1"}))
      << result.out;
}

// The tool's own help follows the language as its messages do; CLI11's usage errors stay English.
TEST_F(CliTest, HelpFollowsTheInterfaceLanguageAndLang) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    std::vector<std::string> pieces;  // each in the output
  };
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}},
       {"set", "--help"},
       {"Nur die Änderungen zeigen; keinen Schreibbefehl an den Regler senden.",
        "Aufruf:", "Optionen:", "Exit-Codes:\n  0  erledigt\n"}},
      {{{"LANG", "en_US.UTF-8"}},
       {"--lang", "de", "help"},
       {"Unterbefehle:", "  keys ", "Die Hilfe zum Programm oder zu einem Unterbefehl zeigen",
        "unplug-after-erase, corrupt-write oder no-reply-to-data."}},
      {{{"LANG", "de_DE.UTF-8"}},
       {"--lang=en", "keys", "--help"},
       {"Only the keys of this family.", "Usage:", "Exit codes:\n  0  done\n"}},
      {{{"LANG", "de_DE.UTF-8"}},
       {"--help", "--lang", "en"},
       {"Print this help message and exit.", "or no-reply-to-data."}},
  };
  for (const Case& c : cases) {
    fakeEnvironment() = c.environment;
    const CliResult result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 0);
    for (const std::string& piece : c.pieces)
      EXPECT_NE(result.out.find(piece), std::string::npos) << piece << "\n" << result.out;
  }
}

// Every text of the command table is in both languages, and the German one is not the English.
TEST(CommandTableTexts, EveryHelpTextIsInEnglishAndGerman) {
  std::vector<std::uint16_t> ids;
  for (const CommonOption& option : commonOptions())
    ids.push_back(option.help);
  for (const Command& command : commands()) {
    ids.push_back(command.summary);
    if (command.arguments && command.arguments->help != 0)
      ids.push_back(command.arguments->help);
    for (const CommandFlag& flag : command.flags)
      ids.push_back(flag.help);
  }
  for (const ExitCodeMeaning& exit : kExitCodeMeanings)
    ids.push_back(exit.meaning);
  for (std::uint16_t id : ids) {
    const std::u16string_view english = res::lookupString(res::Language::English, id);
    const std::u16string_view german = res::lookupString(res::Language::German, id);
    EXPECT_FALSE(english.empty()) << id;
    EXPECT_FALSE(german.empty()) << id;
    EXPECT_NE(english, german) << id;
  }
}

// Run by CTest under LC_ALL=de_DE.UTF-8 (cli_tests.GermanLocale): the real environment, read by
// the tool itself, with the process locale set from it as a C program would.
TEST(ProcessLocale, MessagesFollowTheRealEnvironment) {
  const char* locale = std::getenv("TRIMWERK_TEST_LOCALE");
  if (!locale)
    GTEST_SKIP() << "runs under cli_tests.GermanLocale";
  ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
  std::locale::global(std::locale(locale));
  CliEnvironment environment;
  environment.pause = [](std::chrono::milliseconds) {};
  environment.makeUsb = [] {
    ADD_FAILURE() << "the real USB transport was asked for";
    return std::unique_ptr<link::HidTransport>(std::make_unique<sim::SimulatedHidTransport>());
  };
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCli({"--demo", "no-esc", "info"}, out, err, environment), 2);
  EXPECT_NE(err.str().find(kNoEscGerman), std::string::npos) << err.str();

  std::ostringstream shown;
  EXPECT_EQ(runCli({"--demo", "talon", "show"}, shown, err, environment), 0);
  EXPECT_EQ(columns(lineStartingWith(shown.str(), "gear-ratio")),
            (std::vector<std::string>{"gear-ratio", "Übersetzung", "1.00:1", "0.00..655.00:1"}))
      << shown.str();
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

}  // namespace
}  // namespace trimwerk::cli::testing
