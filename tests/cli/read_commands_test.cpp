// The sub-commands that only read, on every demonstration preset: info, show, save, diff and
// backups, as text and as --json documents of the documented shape.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

// Each member of a --json object with the type the documentation gives it.
enum class Type { String, Unsigned, Boolean, Object, Array, StringOrNull };

// Checks that `object` is a JSON object holding each listed member with the listed type. Members
// not in the list are allowed and not checked. ASSERT_TRUE inside this void helper returns from
// the helper only, so the calling test goes on. Each failure names the member as where.name, for
// example "esc.familyCode".
void expectShape(const json& object, const std::vector<std::pair<std::string, Type>>& members,
                 const std::string& where) {
  ASSERT_TRUE(object.is_object()) << where;
  // Members are checked in list order. The first missing one ends the helper, so members after it
  // go unchecked for this object.
  for (const auto& [name, type] : members) {
    ASSERT_TRUE(object.contains(name)) << where << "." << name;
    const json& value = object.at(name);
    switch (type) {
      case Type::String:
        EXPECT_TRUE(value.is_string()) << where << "." << name;
        break;
      // nlohmann keeps unsigned integers apart from signed ones and floats. A parsed 5 passes
      // here, but -1 and 5.0 fail.
      case Type::Unsigned:
        EXPECT_TRUE(value.is_number_unsigned()) << where << "." << name;
        break;
      case Type::Boolean:
        EXPECT_TRUE(value.is_boolean()) << where << "." << name;
        break;
      case Type::Object:
        EXPECT_TRUE(value.is_object()) << where << "." << name;
        break;
      case Type::Array:
        EXPECT_TRUE(value.is_array()) << where << "." << name;
        break;
      case Type::StringOrNull:
        EXPECT_TRUE(value.is_string() || value.is_null()) << where << "." << name;
        break;
    }
  }
}

// Checks the three members every --json document carries, and that `command` and `exitCode` equal
// the expected ones. The int `exitCode` is compared with the JSON number, so 0 matches a parsed 0.
// An empty messages array passes.
void expectCommonShape(const json& document, const std::string& command, int exitCode) {
  expectShape(document,
              {{"command", Type::String}, {"exitCode", Type::Unsigned}, {"messages", Type::Array}},
              "document");
  EXPECT_EQ(document["command"], command);
  EXPECT_EQ(document["exitCode"], exitCode);
  for (const json& message : document["messages"]) {
    expectShape(message,
                {{"level", Type::String}, {"caption", Type::String}, {"text", Type::String}},
                "message");
    // Only these two levels are accepted. Any other level string fails here, even when the
    // message's shape is right.
    EXPECT_TRUE(message["level"] == "error" || message["level"] == "information");
  }
}

// The nine members of the ESC description shared by info and show. Each version appears twice:
// once as display text and once as its raw word.
void expectEscShape(const json& esc) {
  expectShape(esc,
              {{"family", Type::String},
               {"familyCode", Type::Unsigned},
               {"size", Type::Unsigned},
               {"typeCode", Type::Unsigned},
               {"firmwareVersion", Type::String},
               {"firmwareVersionWord", Type::Unsigned},
               {"bootloaderVersion", Type::String},
               {"bootloaderVersionWord", Type::Unsigned},
               {"descriptorRevision", Type::Unsigned}},
              "esc");
}

// The block's checksum is a nested object. Its stored and computed sums are both unsigned, and
// `valid` is their verdict as a boolean.
void expectBlockShape(const json& block) {
  expectShape(block,
              {{"length", Type::Unsigned},
               {"form", Type::String},
               {"version", Type::Unsigned},
               {"checksum", Type::Object}},
              "block");
  expectShape(block["checksum"],
              {{"stored", Type::Unsigned}, {"computed", Type::Unsigned}, {"valid", Type::Boolean}},
              "block.checksum");
}

// Expected values for one demonstration preset. The info test checks every field; the show test
// uses only `preset`.
struct PresetCase {
  std::string preset;
  std::string family;
  unsigned size;
  std::string adapterVersion;
  std::string firmwareVersion;
  std::string bootloaderVersion;
  unsigned descriptorRevision;
  unsigned blockLength;
  std::string form;
};

// From the presets' descriptions: adapter version words 0x00020100 ... shown as "2.1" ..., ESC
// firmware words 2, 3, 4, 1, ESC bootloader words 0x104, 0x201, 0x202, 0x301.
const std::vector<PresetCase> kEscPresets = {
    {"orca", "ORCA", 60, "2.1", "0.2", "1.4", 260, 80, "standard"},
    {"talon", "TALON", 160, "2.3", "0.3", "2.1", 1024, 80, "standard"},
    {"talon-ext", "TALON", 200, "2.4", "0.4", "2.2", 1025, 92, "extended"},
    {"vesta", "VESTA Zev", 120, "2.5", "0.1", "3.1", 1024, 80, "standard"},
};

// Each preset is run twice: as --json and as plain text. The ASSERT_EQ on the exit code ends the
// whole test at the first preset that fails, so later presets are not tried.
TEST_F(CliTest, InfoTellsAdapterEscAndBlockOfEveryPreset) {
  for (const PresetCase& c : kEscPresets) {
    const CliResult result = run({"--demo", c.preset, "--json", "info"});
    ASSERT_EQ(result.exitCode, 0) << c.preset << result.err;
    // A successful run writes nothing to standard error.
    EXPECT_EQ(result.err, "");
    const json document = result.json();
    expectCommonShape(document, "info", 0);
    expectShape(document["adapter"],
                {{"product", Type::String},
                 {"productId", Type::Unsigned},
                 {"path", Type::String},
                 {"mode", Type::String},
                 {"version", Type::String},
                 {"versionWord", Type::Unsigned}},
                "adapter");
    expectEscShape(document["esc"]);
    expectBlockShape(document["block"]);
    EXPECT_EQ(document["adapter"]["product"], "WAVEPUCK");
    EXPECT_EQ(document["adapter"]["path"], "demo:wavepuck");
    EXPECT_EQ(document["adapter"]["mode"], "normal");
    EXPECT_EQ(document["adapter"]["version"], c.adapterVersion) << c.preset;
    EXPECT_EQ(document["esc"]["family"], c.family);
    EXPECT_EQ(document["esc"]["size"], c.size);
    EXPECT_EQ(document["esc"]["firmwareVersion"], c.firmwareVersion) << c.preset;
    EXPECT_EQ(document["esc"]["bootloaderVersion"], c.bootloaderVersion) << c.preset;
    EXPECT_EQ(document["esc"]["descriptorRevision"], c.descriptorRevision);
    EXPECT_EQ(document["block"]["length"], c.blockLength);
    EXPECT_EQ(document["block"]["form"], c.form);
    // Every preset's block comes out of the demonstration with a valid checksum.
    EXPECT_EQ(document["block"]["checksum"]["valid"], true);

    // In the text form, family and size joined by one space make one column. For talon that is
    // "TALON 160" after the "ESC:" label.
    const CliResult text = run({"--demo", c.preset, "info"});
    EXPECT_EQ(columns(lineStartingWith(text.out, "ESC:")),
              (std::vector<std::string>{"ESC:", c.family + " " + std::to_string(c.size)}))
        << text.out;
    EXPECT_EQ(columns(lineStartingWith(text.out, "Adapter:")),
              (std::vector<std::string>{"Adapter:", "WAVEPUCK"}));
  }
}

// Two presets where no ready ESC answers, times seven sub-commands, gives fourteen runs. Every one
// must end with exit code 2.
TEST_F(CliTest, WithoutAReadyEscEveryCommandThatNeedsOneEndsWithExitCodeTwo) {
  for (const char* preset : {"no-esc", "bootloader"}) {
    // Each command is taken by value, so the insert below changes only this copy and not the
    // braced list.
    for (std::vector<std::string> command : {std::vector<std::string>{"info"},
                                             {"show"},
                                             {"save", file("s.json")},
                                             {"set", "bec-voltage=6000"},
                                             {"defaults", "helicopter"},
                                             {"backups"},
                                             {"restore", "--latest"}}) {
      // After the two options are put in front, command[2] is the sub-command name, for example
      // "save". This is what the failure message shows.
      command.insert(command.begin(), {"--demo", preset});
      const CliResult result = run(command);
      EXPECT_EQ(result.exitCode, 2) << preset << " " << command[2];
      EXPECT_NE(result.err.find("A WAVEPUCK/TuneCUBE has found on USB Port"), std::string::npos)
          << result.err;
    }
  }
  // A refused save must leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(path("s.json")));
}

TEST_F(CliTest, NoAdapterAtAllIsExitCodeTwoAndAnAdapterThisUserMayNotOpenIsSix) {
  // An empty simulated transport with no adapter plugged in: the test expects exit code 2 and the
  // not-found message.
  usb = [] {
    return std::unique_ptr<link::HidTransport>(std::make_unique<sim::SimulatedHidTransport>());
  };
  CliResult result = run({"info"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("No WAVEPUCK/TuneCUBE was founf on the USB Port."), std::string::npos)
      << result.err;

  // This time one adapter is plugged in at /dev/hidraw7 but refuses to open. The test expects exit
  // code 6, a different code from the one for no adapter, and an error naming that path.
  usb = [] {
    auto transport = std::make_unique<sim::SimulatedHidTransport>();
    sim::SimulatedInterface adapter = sim::adapterInterface("/dev/hidraw7");
    adapter.openBehaviour = sim::OpenBehaviour::Denied;
    transport->plug(adapter);
    return std::unique_ptr<link::HidTransport>(std::move(transport));
  };
  result = run({"--json", "show"});
  EXPECT_EQ(result.exitCode, 6);
  EXPECT_NE(result.err.find("The adapter at /dev/hidraw7 is present, but this user may not open"),
            std::string::npos)
      << result.err;
  // Even a run that fails still gives a --json document. Its `command` is show and its `exitCode`
  // is the failing code 6.
  expectCommonShape(result.json(), "show", 6);
}

// An empty preset list means no preset lists the key without --all. forward-reverse and word-14
// only appear in the --all test below.
TEST_F(CliTest, ShowListsTheSettingsOfTheFamilyAndTheForm) {
  // key -> presets whose list has it
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"bec-voltage", {"orca", "talon", "talon-ext", "vesta"}},
      {"i-part", {"orca"}},
      {"ri-comp", {"talon", "talon-ext", "vesta"}},
      {"pole-count", {"talon", "talon-ext", "vesta"}},
      {"pack-cutoff", {"talon-ext"}},
      {"max-bec-temp", {"talon-ext"}},
      {"forward-reverse", {}},
      {"word-14", {}},
  };
  for (const PresetCase& c : kEscPresets) {
    const CliResult result = run({"--demo", c.preset, "show"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const auto& [key, presets] : expected) {
      // A key is expected to be listed exactly when the preset is in its list. A line starting
      // with the key counts as listed; no such line counts as absent.
      const bool listed = std::find(presets.begin(), presets.end(), c.preset) != presets.end();
      EXPECT_EQ(!lineStartingWith(result.out, key).empty(), listed) << c.preset << " " << key;
    }
  }
}

// --all adds keys the default list hides. The test checks them only on talon.
TEST_F(CliTest, ShowAllAddsHiddenAndOpaqueValues) {
  const CliResult result = run({"--demo", "talon", "show", "--all"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* key : {"forward-reverse", "soft-start", "block-version", "word-14", "word-48"})
    EXPECT_FALSE(lineStartingWith(result.out, key).empty()) << key;
  // The block version is shown in hexadecimal. talon's descriptor revision 1024 is 0x0400.
  EXPECT_EQ(columns(lineStartingWith(result.out, "block-version")),
            (std::vector<std::string>{"block-version", "Block version", "0x0400"}));
}

// The talon-ext rows are indexed by key. A row repeated under the same key would replace the
// earlier one in the map.
TEST_F(CliTest, ShowJsonRowsCarryValueTextAndRange) {
  const CliResult result = run({"--demo", "talon-ext", "--json", "show"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json document = result.json();
  expectCommonShape(document, "show", 0);
  expectShape(document["source"], {{"kind", Type::String}, {"path", Type::String}}, "source");
  EXPECT_EQ(document["source"]["kind"], "esc");
  expectEscShape(document["esc"]);
  expectBlockShape(document["block"]);
  std::map<std::string, json> rows;
  for (const json& row : document["settings"]) {
    expectShape(row,
                {{"key", Type::String},
                 {"label", Type::String},
                 {"kind", Type::String},
                 {"text", Type::String},
                 {"unit", Type::String},
                 {"range", Type::String},
                 {"readOnly", Type::Boolean}},
                "settings[]");
    // `value` is required, but its type depends on the kind: an integer, a string, a boolean or a
    // float. That is why it is checked here and not by expectShape.
    ASSERT_TRUE(row.contains("value"));
    rows[row["key"].get<std::string>()] = row;
  }
  EXPECT_EQ(rows["bec-voltage"]["value"], 5600);
  EXPECT_EQ(rows["bec-voltage"]["text"], "5600mV");
  EXPECT_EQ(rows["bec-voltage"]["range"], "5000..8000 mV");
  EXPECT_EQ(rows["bec-voltage"]["kind"], "integer");
  EXPECT_EQ(rows["battery-type"]["value"], "lipo");
  EXPECT_EQ(rows["battery-type"]["choices"], json({"nimh", "lipo", "lifepo"}));
  EXPECT_EQ(rows["reverse-rotation"]["value"], false);
  // Gear ratio: the raw 100 times step 0.01 gives the value 1.0, shown as "1.00:1".
  EXPECT_EQ(rows["gear-ratio"]["value"], 1.0);  // in its unit
  EXPECT_EQ(rows["gear-ratio"]["raw"], 100);    // the block's hundredths
  EXPECT_EQ(rows["gear-ratio"]["text"], "1.00:1");
  EXPECT_EQ(rows["gear-ratio"]["step"], 0.01);
  EXPECT_EQ(rows["gear-ratio"]["min"], 0);
  EXPECT_EQ(rows["gear-ratio"]["max"], 655);
  EXPECT_EQ(rows["capacity-limit"]["step"], 0.1);
  EXPECT_EQ(rows["pole-count"]["step"], 2);
  EXPECT_EQ(rows["bec-voltage"]["raw"], 5600);
  EXPECT_EQ(rows["bec-voltage"]["min"], 5000);
  EXPECT_EQ(rows["bec-voltage"]["max"], 8000);
  EXPECT_EQ(rows["bec-voltage"]["step"], 1);
  // A choice setting such as battery-type carries `choices` but no step.
  EXPECT_FALSE(rows["battery-type"].contains("step"));
  EXPECT_EQ(rows["max-motor-current"]["range"], "0..400 A");  // twice the size number 200
  // count is used here and not [], because [] would insert an empty row for the key.
  EXPECT_EQ(rows.count("word-14"), 0u);
}

// A file saved from the ESC must show the same settings rows as the ESC itself. Only `source.kind`
// tells the two apart.
TEST_F(CliTest, SavedFileShowsAndComparesLikeTheEsc) {
  ASSERT_EQ(run({"--demo", "talon-ext", "save", file("ext.json")}).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(path("ext.json")));

  const CliResult fromEsc = run({"--demo", "talon-ext", "--json", "show"});
  const CliResult fromFile = run({"--json", "show", file("ext.json")});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_EQ(fromFile.json()["settings"], fromEsc.json()["settings"]);
  EXPECT_EQ(fromFile.json()["source"]["kind"], "file");

  // Comparing the ESC with its own saved file finds nothing. This gives exit code 0, an empty
  // differences array, and the text "No differences.".
  const CliResult same = run({"--demo", "talon-ext", "--json", "diff", file("ext.json")});
  ASSERT_EQ(same.exitCode, 0) << same.err;
  expectCommonShape(same.json(), "diff", 0);
  EXPECT_EQ(same.json()["identical"], true);
  EXPECT_EQ(same.json()["differences"], json::array());
  EXPECT_EQ(run({"--demo", "talon-ext", "diff", file("ext.json")}).out, "No differences.\n");
}

// before.json is saved from the unchanged preset. The two set changes go into the state file, and
// later runs that pass the same --demo-state see them.
TEST_F(CliTest, DiffNamesEachSettingThatDiffers) {
  const std::string state = file("state.json");
  ASSERT_EQ(run({"--demo", "talon", "save", file("before.json")}).exitCode, 0);
  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=6000",
                 "battery-type=nimh"})
                .exitCode,
            0);
  const CliResult result =
      run({"--demo", "talon", "--demo-state", state, "--json", "diff", file("before.json")});
  // As diff and git diff: 1 when the two sides differ.
  ASSERT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.json()["exitCode"], 1);
  EXPECT_EQ(result.json()["identical"], false);
  EXPECT_EQ(result.json()["outcome"], "different");
  const json differences = result.json()["differences"];
  // At least three differences: the two settings that were set, plus the checksum, which changes
  // with them.
  ASSERT_GE(differences.size(), 3u) << differences;
  EXPECT_EQ(differences[0], json({{"group", "setting"},
                                  {"key", "bec-voltage"},
                                  {"label", "BEC voltage"},
                                  {"before", "5600mV"},
                                  {"after", "6000mV"}}));
  EXPECT_EQ(differences[1]["key"], "battery-type");
  // Differences hold display text: battery-type shows as "LiPo", not as its JSON value "lipo".
  EXPECT_EQ(differences[1]["before"], "LiPo");
  EXPECT_EQ(differences[1]["after"], "NiMh/NiCd");
  EXPECT_EQ(differences.back()["group"], "checksum");

  ASSERT_EQ(run({"--demo", "talon", "--demo-state", state, "save", file("after.json")}).exitCode,
            0);
  // Two files can be compared without any ESC. They differ in the same way, so the exit code is
  // again 1.
  const CliResult files = run({"diff", file("before.json"), file("after.json")});
  EXPECT_EQ(files.exitCode, 1);
  EXPECT_EQ(columns(lineStartingWith(files.out, "bec-voltage")),
            (std::vector<std::string>{"bec-voltage", "BEC voltage", "5600mV", "6000mV"}));
}

// Settings of different ESC types cannot be compared, whether both sides are files or one side is
// the connected ESC. Each case gives exit code 3, and the message names family and size, for
// example "ORCA 60".
TEST_F(CliTest, FilesOfAnotherEscTypeAreRefused) {
  ASSERT_EQ(run({"--demo", "orca", "save", file("orca.json")}).exitCode, 0);
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  CliResult result = run({"diff", file("orca.json"), file("talon.json")});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("(ORCA 60 and TALON 160)"), std::string::npos) << result.err;
  result = run({"--demo", "talon", "diff", file("orca.json")});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("holds the settings of a ORCA 60; the connected ESC is a TALON 160"),
            std::string::npos)
      << result.err;
}

TEST_F(CliTest, FilesThatAreNoSettingsFilesAreRefusedWithExitCodeThree) {
  {
    // One file is not JSON at all. The other is valid JSON with a different "format".
    std::ofstream(path("garbage.json")) << "{ not json";
    std::ofstream(path("other.json")) << R"({"format": "something-else"})";
  }
  // Three kinds of unusable file, each tried with show and diff, make six runs. Every one gives
  // exit code 3 and the same message prefix naming the path.
  for (const char* name : {"garbage.json", "other.json", "missing.json"}) {
    for (const char* command : {"show", "diff"}) {
      const CliResult result = run({"--demo", "talon", command, file(name)});
      EXPECT_EQ(result.exitCode, 3) << command << " " << name;
      EXPECT_NE(result.err.find(file(name) + " cannot be used: "), std::string::npos) << result.err;
    }
  }
}

// A member of the wrong kind is refused as such, not called missing: "value": 5600.0 is the number
// the block holds, but no JSON integer, as the format asks.
TEST_F(CliTest, AMemberOfTheWrongKindIsNamedMissingOrWrong) {
  // The saved talon file is the starting point for each case.
  ASSERT_EQ(run({"--demo", "talon", "save", file("talon.json")}).exitCode, 0);
  const struct {
    const char* value;
    const char* found;
  } cases[] = {
      {"5600.0", "5600.0"},
      {"\"5600\"", "a string"},
  };
  for (const auto& c : cases) {
    // It is re-read on every pass, so each edited.json differs from the saved file in exactly one
    // value and the cases do not add up.
    std::ifstream in(path("talon.json"));
    json document = json::parse(in);
    // json::parse("5600.0") gives a float and "\"5600\"" gives a string. For a number the message
    // quotes the value found; for a string it says "a string".
    document["settings"]["bec-voltage"]["value"] = json::parse(c.value);
    std::ofstream(path("edited.json")) << document.dump(2);
    const CliResult result = run({"--demo", "talon", "show", file("edited.json")});
    EXPECT_EQ(result.exitCode, 3) << c.value;
    EXPECT_EQ(result.err, file("edited.json") +
                              " cannot be used: a member is missing or wrong "
                              "(settings.bec-voltage.value: expected an integer, found " +
                              c.found + ")\n")
        << c.value;
  }
}

// A missing folder is not created. The save gives exit code 3 with a "Cannot write" message naming
// the path.
TEST_F(CliTest, SaveIntoAFolderThatDoesNotExistIsRefused) {
  const CliResult result = run({"--demo", "talon", "save", file("no/such/folder/s.json")});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("Cannot write " + file("no/such/folder/s.json")), std::string::npos)
      << result.err;
}

// The fixture's backup folder starts empty. The JSON form reports the folder and an empty list.
TEST_F(CliTest, BackupsListsNothingInAnEmptyFolder) {
  const CliResult result = run({"--demo", "talon", "--json", "backups"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  expectCommonShape(result.json(), "backups", 0);
  EXPECT_EQ(result.json()["folder"], file("backups"));
  EXPECT_EQ(result.json()["backups"], json::array());
  // With --all and no --demo, the text form reports the empty folder on standard error.
  EXPECT_EQ(run({"backups", "--all"}).err, "No backups in " + file("backups") + ".\n");
}

}  // namespace
}  // namespace trimwerk::cli::testing
