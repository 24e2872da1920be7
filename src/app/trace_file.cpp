/*
 * Opens the --trace file without blocking and refuses it with a message if the name is empty, if
 * it is the --demo-state file, or if it is neither a regular file nor a terminal. A regular file
 * is emptied, then blocking is turned back on. write() loops until the whole line is out and keeps
 * errno for errorText(). A refusal comes back as the variant's string, not as an exception.
 */
#include "app/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace trimwerk::app {
namespace {

std::string refusal(const std::string& path, const std::string& reason) {
  return "cannot write the trace file " + path + ": " + reason;
}

std::string errnoText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

// Comparing device and inode makes a hard link or symlink to the state file match. If either path
// cannot be stat'ed, the fallback compares absolute, weakly_canonical paths, which also works for
// a file not yet created; their error codes are ignored.
bool namesSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  std::error_code ignored;
  return std::filesystem::weakly_canonical(std::filesystem::absolute(a, ignored), ignored) ==
         std::filesystem::weakly_canonical(std::filesystem::absolute(b, ignored), ignored);
}

std::variant<std::unique_ptr<TraceFile>, std::string> TraceFile::open(
    const std::string& path, const std::optional<std::string>& stateFile) {
  if (path.empty())
    return std::string("cannot write the trace file: it has an empty name");
  if (stateFile && namesSameFile(path, *stateFile))
    return refusal(path, "it is the --demo-state file, which the trace would overwrite");
  // Not truncated yet: only a regular file is emptied, once it is known to be one. A FIFO that no
  // one reads gives ENXIO here instead of waiting for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    return refusal(path, error == ENXIO ? "not a regular file or a terminal" : errnoText(error));
  }
  // From here the descriptor is owned, so each refusal below closes it through the destructor.
  std::unique_ptr<TraceFile> file(new TraceFile(fd, path));
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return refusal(path, errnoText(errno));
  if (S_ISREG(info.st_mode)) {
    if (::ftruncate(fd, 0) != 0)
      return refusal(path, errnoText(errno));
  } else if (!(S_ISCHR(info.st_mode) && ::isatty(fd))) {
    return refusal(path, "not a regular file or a terminal");
  }
  // From here on a write waits as any write does (a terminal may be slow).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return refusal(path, errnoText(errno));
  return file;
}

TraceFile::~TraceFile() {
  static_cast<void>(::close(fd_));
}

// write() may take only part of the line: a 100-byte line written as 60 drops those 60 and writes
// the last 40. EINTR retries, and a zero-byte write is kept as EIO so that errorText() has a
// reason.
bool TraceFile::write(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(fd_, line.data(), line.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    line.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string TraceFile::errorText() const {
  return errnoText(error_);
}

}  // namespace trimwerk::app
