// POSIX implementation of the trace file: the checks by device and inode number, the open that
// neither follows a link nor waits for a reader, and the unbuffered writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "rig/trace_file.h"

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;

bool sameObject(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path absoluteNormal(const fs::path& path) {
  std::error_code ignored;
  return fs::weakly_canonical(fs::absolute(path, ignored), ignored);
}

// The same checks for the file just opened, by its device and inode: a file that took one of the
// names' places since they were compared is caught here, before anything is emptied.
std::optional<TraceRefusal> refusalByObject(const struct stat& opened,
                                            const TraceExclusions& exclusions) {
  struct stat other {};
  for (const fs::path& file : exclusions.stateFiles) {
    if (::stat(file.c_str(), &other) == 0 && sameObject(opened, other))
      return TraceRefusal::StateFile;
  }
  for (const fs::path& file : exclusions.filesInUse) {
    if (!file.empty() && ::stat(file.c_str(), &other) == 0 && sameObject(opened, other))
      return TraceRefusal::FileInUse;
  }
  return std::nullopt;
}

}  // namespace

bool namesSameFile(const fs::path& a, const fs::path& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return sameObject(first, second);
  return absoluteNormal(a) == absoluteNormal(b);
}

std::variant<std::unique_ptr<TraceFile>, TraceOpenError> TraceFile::open(
    const fs::path& path, const TraceExclusions& exclusions) {
  if (const auto refusal = traceRefusalByName(path, exclusions))
    return TraceOpenError{*refusal};

  // Never truncated by the open: only a regular file is emptied, once it is known to be one. A
  // FIFO that no one reads gives ENXIO instead of waiting for a reader; O_NOFOLLOW gives ELOOP
  // for a symbolic link.
  constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
  bool created = true;
  int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0) {
    const int error = errno;
    struct stat entry {};
    if (error == ELOOP && ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode))
      return TraceOpenError{TraceRefusal::SymbolicLink};
    if (error == ENXIO)
      return TraceOpenError{TraceRefusal::NotRegularOrTerminal};
    return TraceOpenError{TraceRefusal::SystemError, error};
  }
  std::unique_ptr<TraceFile> file(new TraceFile(std::intptr_t{fd}, path));
  // A refused file that this open made goes again: a refusal changes nothing at the path.
  const auto refuse = [&](TraceOpenError error) {
    file.reset();
    if (created)
      static_cast<void>(::unlink(path.c_str()));
    return error;
  };

  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return refuse({TraceRefusal::SystemError, errno});
  if (!created) {
    if (const auto refusal = refusalByObject(info, exclusions))
      return refuse({*refusal});
  }
  if (S_ISREG(info.st_mode)) {
    if (!created && ::ftruncate(fd, 0) != 0)
      return refuse({TraceRefusal::SystemError, errno});
  } else if (!(S_ISCHR(info.st_mode) && ::isatty(fd))) {
    return refuse({TraceRefusal::NotRegularOrTerminal});
  }
  // From here on a write waits as any write does (a terminal may be slow).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return refuse({TraceRefusal::SystemError, errno});
  return file;
}

TraceFile::~TraceFile() {
  static_cast<void>(::close(static_cast<int>(handle_)));
}

bool TraceFile::write(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(static_cast<int>(handle_), line.data(), line.size());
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

}  // namespace trimwerk::rig
