// The trace targets that both programs must refuse, with the same words: files the run reads or
// writes, the backup folder and what lies in it, a FIFO or pipe, a folder, a device, a symbolic
// link. The window's tests (tests/app) and trimwerk-cli's (tests/cli) run the same table: the rows
// of every platform here, and the platform's own (trace_targets_posix.cpp, _windows.cpp).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/demo_state_support.h"

namespace trimwerk::testing {

// What a run works with, in a temporary folder of the test's: the demonstration state file, a
// settings file the command writes (trimwerk-cli only: the window takes none on its command
// line), and the backup folder with a backup in it. Every file holds a text of its own, so that a
// test sees whether it was touched.
struct TraceScene {
  std::filesystem::path folder;

  std::filesystem::path stateFile() const { return folder / "esc.json"; }
  std::filesystem::path settingsFile() const { return folder / "settings.json"; }
  std::filesystem::path backupFolder() const { return folder / "backups"; }
  std::filesystem::path backupFile() const { return backupFolder() / "backup.json"; }
  std::filesystem::path otherFile() const { return folder / "other.txt"; }

  static constexpr const char* kSettingsText = "the settings file\n";
  static constexpr const char* kBackupText = "a backup\n";
  static constexpr const char* kOtherText = "another file\n";

  void make() const {
    std::filesystem::create_directories(backupFolder());
    std::ofstream(stateFile()) << talonStateJson();
    std::ofstream(settingsFile()) << kSettingsText;
    std::ofstream(backupFile()) << kBackupText;
    std::ofstream(otherFile()) << kOtherText;
  }

  static std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Every file of the scene holds what it held before the run, and nothing else appeared.
  void expectUntouched(const std::string& context) const {
    EXPECT_EQ(contents(stateFile()), talonStateJson()) << context;
    EXPECT_EQ(contents(settingsFile()), kSettingsText) << context;
    EXPECT_EQ(contents(backupFile()), kBackupText) << context;
    EXPECT_EQ(contents(otherFile()), kOtherText) << context;
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(backupFolder()))
      backups.push_back(entry.path().filename().string());
    EXPECT_EQ(backups, std::vector<std::string>{"backup.json"}) << context;
  }
};

struct TraceTargetCase {
  const char* name;
  // Makes what the target needs in the scene and returns the path given as the trace file; an
  // empty path when this system cannot make it (wine makes no symbolic links): the case is
  // skipped then.
  std::string (*target)(const TraceScene& scene);
  // The refusal's reason, as both programs give it after "cannot write the trace file PATH: ".
  const char* reason;
  bool settingsFileRun = false;  // a target only a run that names the settings file has
};

inline constexpr const char* kStateFileReason =
    "it is the demonstration state file (--demo-state), which the trace would overwrite";
inline constexpr const char* kFileInUseReason =
    "this run reads or writes it, and the trace would overwrite it";
inline constexpr const char* kBackupFolderReason =
    "it is the backup folder or lies in it, where the trace could overwrite a backup";
inline constexpr const char* kNotRegularReason = "it is not a regular file or a terminal";

inline constexpr const char* kSymbolicLinkReason = "it is a symbolic link; name the file itself";

// The platform's own rows: FIFOs, devices and symbolic links as the system has them.
std::vector<TraceTargetCase> platformTraceTargets();

inline const std::vector<TraceTargetCase>& traceTargets() {
  static const std::vector<TraceTargetCase> cases = [] {
    std::vector<TraceTargetCase> rows = {
        {"StateFile", [](const TraceScene& s) { return s.stateFile().string(); },
         kStateFileReason},
        {"StateFileByAnotherPath",
         [](const TraceScene& s) {
           std::filesystem::create_directory(s.folder / "sub");
           return (s.folder / "sub" / ".." / "." / "esc.json").string();
         },
         kStateFileReason},
        {"HardLinkToTheStateFile",
         [](const TraceScene& s) {
           std::filesystem::create_hard_link(s.stateFile(), s.folder / "hard-link.json");
           return (s.folder / "hard-link.json").string();
         },
         kStateFileReason},
        {"TheSettingsFileTheRunWrites",
         [](const TraceScene& s) { return s.settingsFile().string(); }, kFileInUseReason, true},
        {"ABackup", [](const TraceScene& s) { return s.backupFile().string(); },
         kBackupFolderReason},
        {"ANewFileInTheBackupFolder",
         [](const TraceScene& s) { return (s.backupFolder() / "trace.txt").string(); },
         kBackupFolderReason},
        {"TheBackupFolder", [](const TraceScene& s) { return s.backupFolder().string(); },
         kBackupFolderReason},
        {"AFolder",
         [](const TraceScene& s) {
           std::filesystem::create_directory(s.folder / "folder");
           return (s.folder / "folder").string();
         },
         "Is a directory"},
    };
    for (TraceTargetCase& row : platformTraceTargets())
      rows.push_back(row);
    return rows;
  }();
  return cases;
}

inline std::string traceRefusal(const std::string& target, const char* reason) {
  return "cannot write the trace file " + target + ": " + reason;
}

}  // namespace trimwerk::testing
