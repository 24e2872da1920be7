// The file of --trace. It is opened without blocking and taken only when it is a regular file
// (emptied first) or a terminal: a FIFO would hold the start until someone reads it, and a device
// is no place for a trace. It is never the --demo-state file, which it would empty.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace trimwerk::app {

class TraceFile {
 public:
  // The open trace file at `path` (bytes as the file system takes them), or the reason it is
  // refused, as one line that names the path. `stateFile` is the --demo-state file, if any.
  static std::variant<std::unique_ptr<TraceFile>, std::string> open(
      const std::string& path, const std::optional<std::string>& stateFile);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Writes the line whole; false when it could not be (see errorText()).
  bool write(std::string_view line);

  const std::string& path() const { return path_; }
  // Why the last write failed, in words ("No space left on device").
  std::string errorText() const;

 private:
  TraceFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
  int error_ = 0;
};

// True when `a` and `b` name the same file: the same file system object when both exist (links
// included), else the same absolute path once "." and ".." are resolved.
bool namesSameFile(const std::string& a, const std::string& b);

}  // namespace trimwerk::app
