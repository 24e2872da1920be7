// Runs trimwerk-cli in-process with captured standard output and error, a made-up environment, no
// real pauses and no real USB: every test gives --demo, and reaching the real transport fails the
// test. Each test works in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "sim/simulated_hid_transport.h"

namespace trimwerk::cli::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;

  nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// A row of `show --json` as the block holds it: a number's word ("raw": 350 for 3.50:1), a
// choice's key or an on/off bool.
inline nlohmann::json wordOrChoice(const nlohmann::json& row) {
  return row["kind"] == "choice" || row["kind"] == "on-off" ? row["value"] : row["raw"];
}

// The environment the tool sees: LANG and friends, HOME, XDG_DATA_HOME.
inline std::map<std::string, std::string>& fakeEnvironment() {
  static std::map<std::string, std::string> variables;
  return variables;
}

inline const char* fakeGetenv(const char* name) {
  const auto& variables = fakeEnvironment();
  const auto it = variables.find(name);
  return it == variables.end() ? nullptr : it->second.c_str();
}

// The hexadecimal command bytes of the trace's OUT lines ("<ms> OUT 01 1d ..." gives "1d").
inline std::vector<std::string> tracedCommands(const std::filesystem::path& trace) {
  std::vector<std::string> commands;
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string time, direction, reportId, command;
    words >> time >> direction >> reportId >> command;
    if (direction == "OUT" && reportId == "01")
      commands.push_back(command);
  }
  return commands;
}

// The line of `text` that begins with `start` followed by a blank; empty when there is none.
inline std::string lineStartingWith(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(start + " ", 0) == 0)
      return line;
  }
  return "";
}

// The line's words, split at runs of two or more blanks (the columns of the tool's tables).
inline std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') {
      if (!cell.empty())
        cells.push_back(cell);
      cell.clear();
      continue;
    }
    if (line[i] == ' ' && cell.empty())
      continue;
    cell += line[i];
  }
  if (!cell.empty())
    cells.push_back(cell);
  return cells;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("trimwerk-cli-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    fakeEnvironment() = {{"LANG", "en_US.UTF-8"}, {"HOME", (folder_ / "home").string()}};
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }
  std::string file(const std::string& name) const { return path(name).string(); }

  // Runs the tool; --backup-dir goes to the test's folder unless the arguments name one (or
  // withBackupDir is false).
  CliResult run(std::vector<std::string> arguments) {
    CliEnvironment environment;
    environment.getenv = fakeGetenv;
    environment.pause = [this](std::chrono::milliseconds duration) {
      ++pauses;
      if (onPause)
        onPause(duration);
    };
    environment.makeUsb = usb ? usb : [] {
      ADD_FAILURE() << "the real USB transport was asked for";
      return std::unique_ptr<link::HidTransport>(std::make_unique<sim::SimulatedHidTransport>());
    };
    environment.keepWatching = keepWatching;
    // Never the test program's own standard input.
    std::istringstream noInput;
    environment.in = input ? input : &noInput;
    environment.stderrIsTerminal = terminal;
    environment.now = [] {
      return std::chrono::system_clock::time_point{} + std::chrono::seconds{1797100215};
    };
    bool namesBackupDir = false;
    for (const std::string& argument : arguments)
      namesBackupDir = namesBackupDir || argument == "--backup-dir";
    if (!namesBackupDir && withBackupDir) {
      arguments.insert(arguments.begin(), file("backups"));
      arguments.insert(arguments.begin(), "--backup-dir");
    }
    std::ostringstream out;
    std::ostringstream err;
    CliResult result;
    result.exitCode = runCli(arguments, output ? *output : out, err, environment);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  int pauses = 0;
  bool withBackupDir = true;  // false: only the environment can name a backup folder
  std::function<void(std::chrono::milliseconds)> onPause;  // runs in each pause, after counting
  std::ostream* output = nullptr;  // standard output instead of the captured one (then not kept)
  std::istream* input = nullptr;   // standard input; null: an empty one
  bool terminal = false;           // standard error is a terminal: transfers draw their progress
  std::function<std::unique_ptr<link::HidTransport>()> usb;
  std::function<bool(sim::DemoDevice*)> keepWatching;

 private:
  std::filesystem::path folder_;
};

}  // namespace trimwerk::cli::testing
