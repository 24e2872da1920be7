// `set` on the command line: a value is a number with at most its setting's own unit after it
// (the window's lenient reading stays the window's), a typed decimal is stored as typed, the
// battery type is set before the cut-off it chooses in whatever order they are given, and a key
// given twice is a usage error.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

using nlohmann::json;

// The adapter commands that change anything, by their command bytes in the trace: SystemLock 0b,
// WriteDataBlock 1c, EraseEepromPage 1e, AssignWriteAddress 1f, FlashWriteProtect 20.
bool sendsAWriteCommand(const std::vector<std::string>& commands) {
  static const std::vector<std::string> kWrites = {"0b", "1c", "1e", "1f", "20"};
  return std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
    return std::find(kWrites.begin(), kWrites.end(), command) != kWrites.end();
  });
}

class SetValues : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::filesystem::remove(path("state.json"));
  }
  CliResult set(std::vector<std::string> assignments) {
    std::filesystem::remove(path("trace.txt"));
    assignments.insert(assignments.begin(), {"--demo", "talon", "--demo-state", file("state.json"),
                                             "--trace", file("trace.txt"), "set"});
    return run(assignments);
  }
  // The ESC's value of `key` as the block holds it: the raw word, choice key or bool.
  json valueOf(const std::string& key) {
    const CliResult shown =
        run({"--demo", "talon", "--demo-state", file("state.json"), "--json", "show", "--all"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const json document = shown.json();
    for (const json& row : document["settings"]) {
      if (row["key"] == key)
        return wordOrChoice(row);
    }
    return nullptr;
  }
  bool wroteAnything() { return sendsAWriteCommand(tracedCommands(path("trace.txt"))); }
};

struct Taken {
  std::string assignment;
  std::string key;
  unsigned word;
};

TEST_F(SetValues, NumbersWithAtMostTheirOwnUnitAreStored) {
  const Taken cases[] = {
      {"gear-ratio=3.5:1", "gear-ratio", 350},
      {"gear-ratio=3.75", "gear-ratio", 375},
      {"gear-ratio=4.1", "gear-ratio", 410},  // its float lies below: once stored as 409
      {"gear-ratio=4.35:1", "gear-ratio", 435},
      {"gear-ratio=4.105", "gear-ratio", 410},
      {"capacity-limit=2.3Ah", "capacity-limit", 23},
      {"capacity-limit=0.7", "capacity-limit", 7},
      {"bec-voltage=6000", "bec-voltage", 6000},
      {"bec-voltage=6100mV", "bec-voltage", 6100},
      {"bec-voltage=6200 mV", "bec-voltage", 6200},
      {"fix-timing=12\u00B0", "fix-timing", 12},
      {"pole-count=14", "pole-count", 14},
      {"ri-comp=20mOhm", "ri-comp", 20},
  };
  for (const Taken& c : cases) {
    const CliResult result = set({c.assignment});
    EXPECT_EQ(result.exitCode, 0) << c.assignment << "\n" << result.err;
    EXPECT_EQ(valueOf(c.key), c.word) << c.assignment;
  }
}

TEST_F(SetValues, AnythingElseBehindTheNumberIsRefused) {
  const char* cases[] = {
      "gear-ratio=3.5:10", "gear-ratio=3.5x",      "gear-ratio=3.5:",     "bec-voltage=6000mVx",
      "bec-voltage=6000V", "bec-voltage= 6000",    "bec-voltage=6000 ",   "bec-voltage=+6000",
      "p-part=5x",         "pole-count=14 poles",  "capacity-limit=2.5A", "capacity-limit=2,5",
      "fix-timing=12 deg", "fix-timing=12\u00B0C",
  };
  for (const std::string assignment : cases) {
    const CliResult result = set({assignment});
    EXPECT_EQ(result.exitCode, 3) << assignment;
    const std::string value = assignment.substr(assignment.find('=') + 1);
    EXPECT_NE(result.err.find("'" + value + "' is not allowed. Allowed: "), std::string::npos)
        << assignment << "\n"
        << result.err;
    EXPECT_TRUE(result.err.ends_with("Nothing was written to the ESC.\n")) << result.err;
    EXPECT_FALSE(wroteAnything()) << assignment;
    EXPECT_FALSE(std::filesystem::exists(path("state.json"))) << assignment;
  }
}

struct Ordered {
  std::vector<std::string> assignments;
  int exitCode;
  std::string battery;  // afterwards; the demonstration TALON starts with LiPo
  unsigned cutoff;      // the cut-off word the battery type picks, afterwards
};

// The cut-off's word and range follow the battery type, which is therefore set first.
TEST_F(SetValues, TheBatteryTypeIsSetBeforeItsCutOffInEitherOrder) {
  const Ordered cases[] = {
      {{"cutoff-voltage=2400", "battery-type=lifepo"}, 0, "lifepo", 2400},
      {{"battery-type=lifepo", "cutoff-voltage=2400"}, 0, "lifepo", 2400},
      {{"cutoff-voltage=1000", "bec-voltage=6000", "battery-type=nimh"}, 0, "nimh", 1000},
      // LiFePo allows 1800..2600 mV: 3400 is refused, not written into the LiPo word.
      {{"cutoff-voltage=3400", "battery-type=lifepo"}, 3, "lipo", 3000},
  };
  for (const Ordered& c : cases) {
    std::filesystem::remove(path("state.json"));
    const CliResult result = set(c.assignments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.assignments.front() << "\n" << result.err;
    EXPECT_EQ(valueOf("battery-type"), c.battery) << c.assignments.front();
    EXPECT_EQ(valueOf("cutoff-voltage"), c.cutoff) << c.assignments.front();
  }
  const CliResult refused = set({"cutoff-voltage=3400", "battery-type=lifepo"});
  EXPECT_NE(refused.err.find("cutoff-voltage: '3400' is not allowed. Allowed: 1800..2600 mV"),
            std::string::npos)
      << refused.err;
}

TEST_F(SetValues, AKeyGivenTwiceIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"bec-voltage=6000", "bec-voltage=7000"},
      {"battery-type=lipo", "fix-timing=3", "battery-type=lipo"},
  };
  for (const auto& assignments : cases) {
    const CliResult result = set(assignments);
    EXPECT_EQ(result.exitCode, 1) << assignments.front();
    const std::string key = assignments.front().substr(0, assignments.front().find('='));
    EXPECT_NE(result.err.find(key + " is given more than once."), std::string::npos) << result.err;
    EXPECT_FALSE(wroteAnything());
    EXPECT_FALSE(std::filesystem::exists(path("state.json")));
  }
}

}  // namespace
}  // namespace trimwerk::cli::testing
