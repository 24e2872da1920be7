// The file of an adapter trace (--trace, or the window's Help menu). A trace must never destroy
// what the run works with, nor hold the run up:
// - it is never a file the run reads or writes (the demonstration state file and its lock, the
//   settings files a command names) nor the backup folder or a file in it, compared as the same
//   file (links followed, so a hard or symbolic link to such a file is refused as that file; on
//   Linux by device and inode, on Windows by volume serial number and file index) or as the same
//   absolute path (for a file that does not exist yet; on Windows without regard to case);
// - it is a new file, a regular file (emptied only once it is known to be one and not refused) or
//   a terminal (a console on Windows); a FIFO or pipe, a device or a folder is refused;
// - a symbolic link as the trace's own name (on Windows any reparse point) is refused rather than
//   followed (the target named directly is taken, when the rules above allow it);
// - opening it never waits: a FIFO without a reader would hold the start for ever.
// One file per platform implements it (trace_file_posix.cpp, trace_file_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trimwerk::rig {

// What a trace must keep away from.
struct TraceExclusions {
  std::vector<std::filesystem::path> stateFiles;  // the demonstration state file, by its names
  std::vector<std::filesystem::path> filesInUse;  // other files the run reads or writes
  std::filesystem::path backupFolder;             // empty: none
};

enum class TraceRefusal {
  EmptyName,
  StateFile,             // the demonstration state file
  FileInUse,             // a file the run reads or writes
  InBackupFolder,        // the backup folder itself or a file in it
  SymbolicLink,          // the name is a symbolic link
  NotRegularOrTerminal,  // a FIFO, a device, a socket
  SystemError,           // the open failed: `error` says why
};

struct TraceOpenError {
  TraceRefusal refusal = TraceRefusal::SystemError;
  int error = 0;  // the errno value of SystemError
};

class TraceFile {
 public:
  // The trace file at `path`, open for writing, or why it is refused. Nothing at the path is
  // changed when it is refused (a file it created is removed again).
  static std::variant<std::unique_ptr<TraceFile>, TraceOpenError> open(
      const std::filesystem::path& path, const TraceExclusions& exclusions);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Writes the line whole; false when it could not be (lastError() says why).
  bool write(std::string_view line);
  int lastError() const { return error_; }  // an errno value

  const std::filesystem::path& path() const { return path_; }

 private:
  // The platform's handle of the open file: a descriptor, or a Windows HANDLE.
  TraceFile(std::intptr_t handle, std::filesystem::path path)
      : handle_(handle), path_(std::move(path)) {}
  std::intptr_t handle_;
  std::filesystem::path path_;
  int error_ = 0;
};

// True when `a` and `b` name the same file: the same file system object when both exist (links
// followed), else the same absolute path once "." and ".." are resolved.
bool namesSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why `path` may not be a trace by its name alone (or by the object the name stands for now):
// no name at all, a state file, a file in use, the backup folder or a file in it. Nothing is opened.
std::optional<TraceRefusal> traceRefusalByName(const std::filesystem::path& path,
                                               const TraceExclusions& exclusions);

}  // namespace trimwerk::rig
