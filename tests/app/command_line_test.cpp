/*
 * Tests parseCommandLine, which returns either ProgramOptions or an ImmediateExit that carries
 * text and an exit code. Each argument list goes through the parse helper, which puts a program
 * name in front as argv would have it. The tests cover the demonstration, trace, fault and backup
 * options, Qt's own options passed over, the spellings of -style, and one positional settings
 * file. Refusals must give exit code 2 with a usage line; help and version give exit code 0. The
 * German string table translates the text but not the option names.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace trimwerk::app {
namespace {

CommandLineResult parse(QStringList arguments,
                        res::Language language = res::Language::English) {
  // The parser expects the program name first, as in argv, so the option lists in the tests leave
  // it out.
  arguments.prepend(QStringLiteral("trimwerk"));
  return parseCommandLine(arguments, res::StringTable(language));
}

TEST(CommandLine, NoOptionsLooksForARealAdapter) {
  const CommandLineResult result = parse({});
  const auto* options = std::get_if<ProgramOptions>(&result);
  ASSERT_NE(options, nullptr);
  // All three are empty optionals, and that is how options ask for a real adapter.
  EXPECT_FALSE(options->demoPreset);
  EXPECT_FALSE(options->demoState);
  EXPECT_FALSE(options->traceFile);
}

TEST(CommandLine, TakesDemonstrationStateAndTrace) {
  const CommandLineResult result =
      parse({"--demo", "talon-ext", "--demo-state", "/tmp/esc.json", "--trace", "t.txt"});
  const auto* options = std::get_if<ProgramOptions>(&result);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->demoPreset, "talon-ext");
  EXPECT_EQ(options->demoState, "/tmp/esc.json");
  EXPECT_EQ(options->traceFile, "t.txt");
}

TEST(CommandLine, LeavesQtsOwnOptionsToQt) {
  // -platform, -reverse and --display are accepted without a refusal; of Qt's options only the
  // style is kept in the result.
  const CommandLineResult result = parse({"-platform", "offscreen", "--demo", "vesta",
                                          "-style=fusion", "-reverse", "--display", ":1"});
  const auto* options = std::get_if<ProgramOptions>(&result);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->demoPreset, "vesta");
  EXPECT_EQ(options->style, "fusion");
}

// -style is Qt's option, and the program draws with the style it names (Windows and Fusion are
// built into Qt): each of Qt's spellings, the last one given, none when there is no value.
TEST(CommandLine, TakesTheStyleQtIsAskedFor) {
  // When -style appears twice, the last value wins. When -style ends the line with no value, the
  // result holds no style and nothing is refused. An empty value spelled "-style=", by contrast,
  // is refused in the cases further down.
  const std::pair<QStringList, std::optional<QString>> cases[] = {
      {{}, std::nullopt},
      {{"-style", "Windows"}, "Windows"},
      {{"-style=windows"}, "windows"},
      {{"--style", "FUSION"}, "FUSION"},
      {{"--style=Windows", "--demo", "talon"}, "Windows"},
      {{"-style", "fusion", "-style", "windows"}, "windows"},
      {{"--demo", "talon", "-style"}, std::nullopt},
  };
  for (const auto& [arguments, style] : cases) {
    const CommandLineResult result = parse(arguments);
    const auto* options = std::get_if<ProgramOptions>(&result);
    ASSERT_NE(options, nullptr) << arguments.join(' ').toStdString();
    EXPECT_EQ(options->style, style) << arguments.join(' ').toStdString();
  }
}

TEST(CommandLine, TakesFaultsBackupsScreenshotAndQuitting) {
  const CommandLineResult result =
      parse({"--demo", "talon", "--demo-fault", "corrupt-write", "--demo-fault", "no-reply-to-data",
             "--backup-dir", "/tmp/b", "--screenshot", "s.png", "--quit-after-shown"});
  const auto* options = std::get_if<ProgramOptions>(&result);
  ASSERT_NE(options, nullptr);
  // Each repeated --demo-fault is kept, in the order given, rather than the last one winning as
  // -style does.
  EXPECT_EQ(options->demoFaults, (QStringList{"corrupt-write", "no-reply-to-data"}));
  EXPECT_EQ(options->backupDir, "/tmp/b");
  EXPECT_EQ(options->screenshot, "s.png");
  EXPECT_TRUE(options->quitAfterShown);
  const CommandLineResult none = parse({});
  ASSERT_NE(std::get_if<ProgramOptions>(&none), nullptr);
  EXPECT_FALSE(std::get<ProgramOptions>(none).quitAfterShown);
  EXPECT_FALSE(std::get<ProgramOptions>(none).screenshot);
  EXPECT_FALSE(std::get<ProgramOptions>(none).backupDir);
}

TEST(CommandLine, TakesOneSettingsFileToOpen) {
  const CommandLineResult result =
      parse({"--demo", "talon", "/home/pilot/TALON-160.trimwerk.json"});
  const auto* options = std::get_if<ProgramOptions>(&result);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->settingsFile, "/home/pilot/TALON-160.trimwerk.json");
  EXPECT_EQ(options->demoPreset, "talon");
  // A name that ends only in .json is still taken as the settings file.
  const CommandLineResult old = parse({"settings.json"});  // older files end in .json alone
  ASSERT_NE(std::get_if<ProgramOptions>(&old), nullptr);
  EXPECT_EQ(std::get<ProgramOptions>(old).settingsFile, "settings.json");
  EXPECT_FALSE(std::get<ProgramOptions>(parse({})).settingsFile);
}

struct RefusedCase {
  // Only a fragment of the refusal is given, and it is matched with contains against the whole
  // text.
  QStringList arguments;
  const char* message;
};

TEST(CommandLine, RefusesWithAUsageLine) {
  // --demo-state and --demo-fault are refused without --demo, and a second positional argument is
  // refused. For the style cases only the start of the message is matched, because the list that
  // follows names the installed styles.
  const RefusedCase cases[] = {
      {{"--bogus"}, "Unknown option 'bogus'"},
      {{"--demo", "talon2"}, "unknown demonstration preset 'talon2'"},
      {{"--demo"}, "Missing value after '--demo'"},
      {{"--demo-state", "x.json"}, "--demo-state needs --demo PRESET"},
      {{"a.trimwerk.json", "b.json"}, "unexpected argument 'b.json' (one settings file only)"},
      {{"--demo-fault", "corrupt-write"}, "--demo-fault needs --demo PRESET"},
      {{"--demo", "talon", "--demo-fault", "unplug"}, "unknown demonstration fault 'unplug'"},
      {{"-style", "motif"}, "unknown style 'motif' (styles: "},
      {{"-style=", "--demo", "talon"}, "unknown style '' (styles: "},
  };
  for (const RefusedCase& c : cases) {
    const CommandLineResult result = parse(c.arguments);
    const auto* exit = std::get_if<ImmediateExit>(&result);
    ASSERT_NE(exit, nullptr) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(exit->exitCode, 2);
    EXPECT_TRUE(exit->text.contains(QLatin1String(c.message))) << exit->text.toStdString();
    EXPECT_TRUE(exit->text.contains("Usage: trimwerk")) << exit->text.toStdString();
  }
}

TEST(CommandLine, HelpListsPresetsAndTheShortcutVersionTellsTheVersion) {
  // std::get throws if the parse gave no ImmediateExit, so a wrong alternative fails the test.
  const auto help = std::get<ImmediateExit>(parse({"--help"}));
  EXPECT_EQ(help.exitCode, 0);
  for (const char* expected :
       {"Usage: trimwerk", "--demo <PRESET>", "--demo-state <FILE>", "--trace <FILE>", "Ctrl+U",
        "talon-ext", "no-esc", "bootloader", "Without options it looks for a real adapter",
        "-style NAME (installed styles: ", "Fusion"})
    EXPECT_TRUE(help.text.contains(QLatin1String(expected))) << expected;
  const auto version = std::get<ImmediateExit>(parse({"--version"}));
  EXPECT_EQ(version.exitCode, 0);
  // Unlike help, the version text is compared whole, newline included.
  EXPECT_EQ(version.text, "Trimwerk 1.1.0\n");
}

// A German user reads the help and the refusals in German; the option names and the values'
// placeholders stay as they are typed.
TEST(CommandLine, SpeaksTheUsersLanguage) {
  const auto help = std::get<ImmediateExit>(parse({"--help"}, res::Language::German));
  EXPECT_EQ(help.exitCode, 0);
  for (const char* expected :
       {"Aufruf: trimwerk [Optionen] [SETTINGS-FILE]", "Ohne Optionen sucht es einen echten Adapter",
        "\nOptionen:\n", "\nArgumente:\n", "--demo <PRESET>", "Strg+U",
        "Vorgaben für die Vorführung (--demo):", "talon-ext", "(installierte Stile: "}) {
    // QString::fromUtf8 is needed here because some expected fragments contain non-ASCII letters,
    // such as the ü in "für".
    EXPECT_TRUE(help.text.contains(QString::fromUtf8(expected))) << expected;
  }
  // The shortcut is named in German ("Strg+U"), so the English key name must be absent.
  EXPECT_FALSE(help.text.contains(QLatin1String("Ctrl+U")));

  const struct {
    QStringList arguments;
    const char* message;
  } refused[] = {
      {{"--demo-state", "x.json"}, "--demo-state braucht --demo PRESET"},
      {{"--demo", "talon2"}, "unbekannte Vorgabe für die Vorführung 'talon2' (Vorgaben: "},
      {{"a.json", "b.json"}, "unerwartetes Argument 'b.json' (nur eine Einstellungsdatei)"},
  };
  for (const auto& c : refused) {
    const auto exit = std::get<ImmediateExit>(parse(c.arguments, res::Language::German));
    EXPECT_EQ(exit.exitCode, 2);
    EXPECT_TRUE(exit.text.contains(QString::fromUtf8(c.message))) << exit.text.toStdString();
    // A refusal shows a shorter usage line, beginning "[--demo PRESET", and points to --help,
    // whereas the help itself starts with "[Optionen]".
    EXPECT_TRUE(exit.text.contains(QLatin1String("Aufruf: trimwerk [--demo PRESET")))
        << exit.text.toStdString();
    EXPECT_TRUE(exit.text.contains(QLatin1String("Mehr dazu zeigt 'trimwerk --help'.")))
        << exit.text.toStdString();
  }
}

}  // namespace
}  // namespace trimwerk::app
