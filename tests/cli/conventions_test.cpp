// What a scripting user expects of a command-line tool: keys without an adapter, diff's exit code,
// - for standard input and output, help COMMAND, --quiet and --verbose, watch saying that it
// waits, and set --from.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cli_fixture.h"
#include "sim/demo_device.h"

namespace trimwerk::cli::testing {
namespace {

using json = nlohmann::json;

bool holds(const std::string& text, std::string_view piece) {
  return text.find(piece) != std::string::npos;
}

// The keys of one family of `keys --json`, by key.
std::map<std::string, json> keysOf(const json& document, const std::string& family) {
  // A family not in the document gives an empty map, so every count below is then zero.
  std::map<std::string, json> keys;
  for (const json& entry : document["families"]) {
    if (entry["name"] != family)
      continue;
    for (const json& key : entry["keys"])
      keys[key["key"].get<std::string>()] = key;
  }
  return keys;
}

// keys needs no adapter: the fixture fails any test that reaches for the real USB transport.
TEST_F(CliTest, KeysListsEveryFamilyWithoutAnAdapter) {
  // No --demo is given; the fixture fails the test if keys asked for the real USB transport.
  const CliResult result = run({"--json", "keys"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json document = result.json();
  std::vector<std::string> names;
  for (const json& family : document["families"])
    names.push_back(family["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"orca", "talon", "vesta"}));

  // Which family has which key, as docs/cli.md's table of keys says.
  struct Served {
    const char* key;
    bool orca, talon, vesta;
  };
  // Each row names a key and whether the ORCA, TALON and VESTA families list it.
  const Served served[] = {
      {"bec-voltage", true, true, true},
      {"i-part", true, false, false},
      {"ri-comp", false, true, true},
      {"capacity-limit", false, true, true},
      {"pole-count", false, true, true},
      {"pack-cutoff", false, true, false},
      {"max-motor-current", false, true, false},
  };
  const auto orca = keysOf(document, "orca");
  const auto talon = keysOf(document, "talon");
  const auto vesta = keysOf(document, "vesta");
  for (const Served& s : served) {
    // Comparing the count with the expected flag checks absence as strictly as presence.
    EXPECT_EQ(orca.count(s.key) == 1, s.orca) << s.key;
    EXPECT_EQ(talon.count(s.key) == 1, s.talon) << s.key;
    EXPECT_EQ(vesta.count(s.key) == 1, s.vesta) << s.key;
  }
}

TEST_F(CliTest, KeysDescribeUnitRangeStepAndChoices) {
  // With --size 200 the bound that depends on the size becomes a number: max-motor-current's max
  // is 400.
  const CliResult result = run({"--json", "keys", "--family", "talon", "--size", "200"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json document = result.json();
  ASSERT_EQ(document["families"].size(), 1u);
  // "family" holds the upper-case family name, while keysOf matches on the lower-case "name".
  EXPECT_EQ(document["families"][0]["family"], "TALON");
  EXPECT_EQ(document["families"][0]["size"], 200);
  auto keys = keysOf(document, "talon");

  struct Number {
    const char* key;
    const char* kind;
    const char* unit;
    json min, max, step;
  };
  // Each row gives kind, unit, min, max and step; gear-ratio's 0..655 with step 0.01 is a decimal,
  // pole-count's 2..32 with step 2 takes even counts only.
  const Number numbers[] = {
      {"bec-voltage", "integer", "mV", 5000, 8000, 1},
      {"gear-ratio", "decimal", ":1", 0, 655, 0.01},
      {"capacity-limit", "decimal", "Ah", 0, 100, 0.1},
      {"pole-count", "integer", "", 2, 32, 2},
      {"fix-timing", "integer", "\u00B0", 0, 30, 1},
      {"max-motor-current", "integer", "A", 0, 400, 1},  // twice the size number
  };
  for (const Number& n : numbers) {
    const json& key = keys[n.key];
    EXPECT_EQ(key["kind"], n.kind) << n.key;
    EXPECT_EQ(key["unit"], n.unit) << n.key;
    EXPECT_EQ(key["min"], n.min) << n.key;
    EXPECT_EQ(key["max"], n.max) << n.key;
    EXPECT_EQ(key["step"], n.step) << n.key;
    // A number key never carries choices, and a choice key never carries a step.
    EXPECT_FALSE(key.contains("choices")) << n.key;
  }
  // The choices keep their order; cutoff-voltage's ranges below follow the same order.
  EXPECT_EQ(keys["battery-type"]["choices"], json({"nimh", "lipo", "lifepo"}));
  EXPECT_EQ(keys["brake"]["choices"], json({"off", "switching", "proportional"}));
  EXPECT_FALSE(keys["brake"].contains("step"));
  EXPECT_EQ(keys["pack-cutoff"]["needsExtendedForm"], true);
  EXPECT_EQ(keys["bec-voltage"]["needsExtendedForm"], false);
  EXPECT_EQ(keys["soft-start"]["readOnly"], true);

  // The cut-off's range follows the battery type: one range per choice.
  const json& cutoff = keys["cutoff-voltage"];
  // chosenBy names the key whose choice picks the range; with three battery types there are three
  // ranges, and index 2 is lifepo's, as in the choices above.
  EXPECT_EQ(cutoff["chosenBy"], "battery-type");
  ASSERT_EQ(cutoff["ranges"].size(), 3u) << cutoff;
  EXPECT_EQ(cutoff["ranges"][2],
            json({{"choice", "lifepo"}, {"min", 1800}, {"max", 2600}, {"range", "1800..2600 mV"}}));
}

// Without --size, max-motor-current has no numeric max: the JSON flags maxIsTwiceSize and the
// family's size is null.
TEST_F(CliTest, KeysWithoutASizeGiveNoNumberForABoundOfTheSize) {
  const CliResult result = run({"--json", "keys", "--family", "talon"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json key = keysOf(result.json(), "talon")["max-motor-current"];
  EXPECT_EQ(key["maxIsTwiceSize"], true);
  EXPECT_FALSE(key.contains("max")) << key;
  EXPECT_TRUE(result.json()["families"][0]["size"].is_null());

  const CliResult text = run({"keys", "--family", "talon"});
  // columns splits at runs of two or more blanks, giving key, label, kind, range and step; index 3
  // is the range, written here with N for the size.
  EXPECT_EQ(columns(lineStartingWith(text.out, "max-motor-current"))[3],
            "0..2\u00D7N A (92-byte block only)");
  EXPECT_EQ(
      columns(lineStartingWith(text.out, "gear-ratio")),
      (std::vector<std::string>{"gear-ratio", "Gear ratio", "decimal", "0.00..655.00:1", "0.01"}));
  // --family talon limits the text output to that family.
  EXPECT_FALSE(holds(text.out, "ORCA")) << "only the family asked for";
}

TEST_F(CliTest, KeysRefuseASizeThatIsNoSizeNumber) {
  // Zero, too many digits, trailing letters, a leading zero, a sign and an empty word must all be
  // refused as size numbers.
  for (const char* size : {"0", "4096", "12a", "012", "-5", ""}) {
    const CliResult result = run({"keys", "--size", size});
    EXPECT_EQ(result.exitCode, 1) << size;
    EXPECT_TRUE(holds(result.err, "is not a size number")) << size << result.err;
  }
  EXPECT_EQ(run({"keys", "--family", "zeta"}).exitCode, 1);
}

TEST_F(CliTest, DiffExitsOneWhenTheSidesDiffer) {
  // a.json holds the demo TALON as it starts and orca.json another family; b.json is saved after
  // gear-ratio changed in the state file.
  ASSERT_EQ(run({"--demo", "talon", "save", file("a.json")}).exitCode, 0);
  ASSERT_EQ(run({"--demo", "orca", "save", file("orca.json")}).exitCode, 0);
  const std::string state = file("state.json");
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "gear-ratio=4.1"}).exitCode, 0);
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "save", file("b.json")}).exitCode, 0);

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  // Two files are compared with each other; one file with --demo is compared with the demo ESC,
  // whose fresh state equals a.json.
  const Case cases[] = {
      {{"diff", file("a.json"), file("a.json")}, 0},
      {{"diff", file("a.json"), file("b.json")}, 1},
      {{"--demo", "talon", "diff", file("a.json")}, 0},
      {{"--demo", "talon", "--demo-state", state, "diff", file("a.json")}, 1},
      // Trouble is not a difference: its own code stays.
      {{"diff", file("a.json"), file("orca.json")}, 3},
      {{"diff", file("a.json"), file("missing.json")}, 3},
  };
  for (const Case& c : cases) {
    const CliResult result = run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.back() << "\n" << result.err;
  }
}

TEST_F(CliTest, ADashIsStandardOutputForSaveAndStandardInputForTheReaders) {
  const CliResult saved = run({"--demo", "talon", "save", "-"});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  // "-" is no file name here: nothing called "-" appears in the working folder.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "-"));
  EXPECT_TRUE(holds(saved.out, "\"format\": \"trimwerk-settings\"")) << saved.out;
  // The notice that the file went to standard output appears on standard error, so standard output
  // holds only the settings file.
  EXPECT_TRUE(holds(saved.err, "standard output")) << saved.err;

  std::istringstream in(saved.out);
  input = &in;
  const CliResult shown = run({"show", "-"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // The saved document read back from standard input shows the demo TALON's bec-voltage of 5600mV
  // in the third column.
  EXPECT_EQ(columns(lineStartingWith(shown.out, "bec-voltage"))[2], "5600mV");

  const std::string state = file("state.json");
  // Changing bec-voltage in the state file makes the ESC differ from the saved document, so diff
  // with "-" exits 1.
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=7000"}).exitCode, 0);
  std::istringstream again(saved.out);
  input = &again;
  EXPECT_EQ(run({"--demo", "talon", "--demo-state", state, "diff", "-"}).exitCode, 1);

  std::istringstream toWrite(saved.out);
  input = &toWrite;
  const CliResult written = run({"--demo", "talon", "--demo-state", state, "--json", "write", "-"});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  // Writing the saved document back from standard input stores it on the ESC.
  EXPECT_EQ(written.json()["outcome"], "stored");
  input = nullptr;
  // With input null the fixture gives an empty standard input; a missing file is a refused file,
  // exit 3, not a difference.
  EXPECT_EQ(run({"--demo", "talon", "--demo-state", state, "diff", file("none.json")}).exitCode, 3);
}

TEST_F(CliTest, StandardInputIsReadOnceAndOnlyAsASettingsFile) {
  const CliResult saved = run({"--demo", "talon", "save", "-"});
  ASSERT_EQ(saved.exitCode, 0);
  std::istringstream in(saved.out);
  input = &in;
  // A second "-" cannot be read because the first one used up standard input, so this is a refused
  // file, exit 3.
  const CliResult twice = run({"diff", "-", "-"});
  EXPECT_EQ(twice.exitCode, 3);
  EXPECT_TRUE(holds(twice.err, "Standard input can be read only once")) << twice.err;

  // KEY=VALUE lines are not a settings document, so show refuses them and names standard input.
  std::istringstream notJson("bec-voltage=6000\n");
  input = &notJson;
  const CliResult refused = run({"show", "-"});
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_TRUE(holds(refused.err, "standard input")) << refused.err;

  // One JSON document on standard output: a settings file cannot share it.
  const CliResult both = run({"--demo", "talon", "--json", "save", "-"});
  // The settings file and the --json document would both need standard output, so the run is wrong
  // usage, and the JSON report still tells exit code 1.
  EXPECT_EQ(both.exitCode, 1);
  EXPECT_EQ(both.json()["exitCode"], 1);
}

TEST_F(CliTest, HelpCommandPrintsWhatHelpPrints) {
  struct Case {
    std::vector<std::string> help;
    std::vector<std::string> dashHelp;
  };
  const Case cases[] = {
      {{"help"}, {"--help"}},
      {{"help", "set"}, {"set", "--help"}},
      {{"help", "keys"}, {"keys", "--help"}},
  };
  for (const Case& c : cases) {
    const CliResult help = run(c.help);
    const CliResult dashHelp = run(c.dashHelp);
    EXPECT_EQ(help.exitCode, 0);
    // help COMMAND and COMMAND --help give identical output.
    EXPECT_EQ(help.out, dashHelp.out) << c.help.back();
    EXPECT_FALSE(help.out.empty());
  }
  EXPECT_TRUE(holds(run({"help", "set"}).out, "--from"));
  EXPECT_EQ(run({"help", "nosuch"}).exitCode, 1);
}

TEST_F(CliTest, QuietLeavesOnlyErrorsAndVerboseTellsTheWay) {
  // On success --quiet leaves both streams empty.
  const CliResult quiet = run({"--demo", "talon", "--quiet", "set", "bec-voltage=6000"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, "");

  // 60000 lies outside bec-voltage's 5000..8000 mV, and the error is printed despite --quiet.
  const CliResult refused = run({"--demo", "talon", "--quiet", "set", "bec-voltage=60000"});
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_TRUE(holds(refused.err, "bec-voltage: '60000' is not allowed")) << refused.err;

  // The document's messages are those of every run.
  const CliResult json =
      run({"--demo", "talon", "--quiet", "--json", "set", "bec-voltage=6000", "--dry-run"});
  // --quiet silences standard error, yet the JSON document still carries every message, here the
  // dry run's.
  EXPECT_EQ(json.json()["messages"][0]["text"], "Dry run: nothing was sent to the ESC.");

  const CliResult plain = run({"--demo", "talon", "info"});
  EXPECT_FALSE(holds(plain.err, "Adapter: WAVEPUCK at demo:wavepuck."));
  // --verbose adds the adapter and ESC lines on standard error only; standard output matches the
  // plain run.
  const CliResult verbose = run({"--demo", "talon", "--verbose", "info"});
  EXPECT_TRUE(holds(verbose.err,
                    "Adapter: WAVEPUCK at demo:wavepuck.\n"
                    "ESC: TALON 160, 80-byte settings block.\n"))
      << verbose.err;
  EXPECT_EQ(verbose.out, plain.out);

  // --quiet and --verbose together are wrong usage.
  EXPECT_EQ(run({"--quiet", "--verbose", "keys"}).exitCode, 1);
}

TEST_F(CliTest, WatchSaysOnATerminalThatItWaits) {
  // Returning false ends watch at once, so the run returns instead of waiting for adapters.
  keepWatching = [](sim::DemoDevice*) { return false; };
  for (bool onTerminal : {true, false}) {
    terminal = onTerminal;
    const CliResult result = run({"--demo", "talon", "watch"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(holds(result.err, "Waiting for adapters to arrive or leave; Ctrl+C ends."),
              onTerminal)
        << result.err;
    EXPECT_FALSE(holds(result.out, "Waiting")) << "standard output stays the events'";
  }
}

TEST_F(CliTest, SetFromTakesKeyValueLines) {
  {
    std::ofstream lines(path("changes.txt"));
    // A comment line, a blank line, surrounding blanks and a CRLF ending must all be skipped or
    // trimmed.
    lines << "# the glider\n\nbec-voltage=6000\n  gear-ratio=3.5  \r\nbattery-type=lifepo\n";
  }
  const std::string state = file("state.json");
  const CliResult result =
      run({"--demo", "talon", "--demo-state", state, "set", "--from", file("changes.txt")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json shown = run({"--demo", "talon", "--demo-state", state, "--json", "show"}).json();
  std::map<std::string, json> values;
  for (const json& row : shown["settings"])
    values[row["key"].get<std::string>()] = row["value"];
  EXPECT_EQ(values["bec-voltage"], 6000);
  EXPECT_EQ(values["gear-ratio"], 3.5);
  EXPECT_EQ(values["battery-type"], "lifepo");

  // 13 is odd, and pole-count takes 2..32 in steps of 2, so the change from standard input is
  // refused with exit 3.
  std::istringstream in("pole-count=13\n");
  input = &in;
  const CliResult fromInput = run({"--demo", "talon", "set", "--from", "-"});
  EXPECT_EQ(fromInput.exitCode, 3);
  EXPECT_TRUE(holds(fromInput.err, "pole-count: '13' is not allowed")) << fromInput.err;

  struct Refused {
    std::vector<std::string> arguments;
    int exitCode;
  };
  const Refused refused[] = {
      {{"set", "--from", file("missing.txt")}, 3},
      {{"set", "--from", file("changes.txt"), "bec-voltage=6000"}, 1},  // one or the other
      {{"set"}, 1},
  };
  input = nullptr;
  for (const Refused& r : refused) {
    std::vector<std::string> arguments{"--demo", "talon"};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    EXPECT_EQ(run(arguments).exitCode, r.exitCode) << r.arguments.back();
  }
  // Input is null again, so standard input is empty and holds no KEY=VALUE line.
  const CliResult empty = run({"--demo", "talon", "set", "--from", "-"});
  EXPECT_EQ(empty.exitCode, 3);
  EXPECT_TRUE(holds(empty.err, "No KEY=VALUE line in standard input.")) << empty.err;
}

}  // namespace
}  // namespace trimwerk::cli::testing
