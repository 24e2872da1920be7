// POSIX (Linux) implementation of the settings folder's file operations.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>

#include "settings/error_text.h"
#include "settings/file_system.h"
#include "settings/number_text.h"
#include "settings/utf8_path.h"

namespace trimwerk::settings::files {
namespace {

constexpr mode_t kFileMode = 0644;  // the umask takes its share at creation
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kFolderMode = 0700;
constexpr int kTemporaryNameAttempts = 100;

std::string reason(int error) {
  return errorText(error);
}

std::string quoted(const std::filesystem::path& path) {
  return "\"" + utf8Path(path) + "\"";
}

// "cannot open "/x/y": No such file or directory". Takes the error number before anything else
// can change errno.
std::string failure(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + quoted(path) + ": " + reason(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports the result: a write can surface its error only here.
  int closeNow() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// A name no other writer uses at the same time: the process, a count and the clock; O_EXCL
// catches what is left.
std::string temporaryName(const std::string& name) {
  static std::uint64_t count = 0;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return "." + name + ".tmp-" + decimalText(static_cast<std::uint64_t>(::getpid())) + "-" +
         decimalText(++count) + "-" + decimalText(static_cast<std::uint64_t>(ticks) & 0xFFFFFF);
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Moves the temporary file to `name` without replacing anything that has the name by then.
int renameWithoutReplacing(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return -1;
  // A file system without the flag: look, then rename (a name taken in between is replaced).
  struct stat status {};
  if (::fstatat(folder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(folder, from.c_str(), folder, to.c_str());
}

}  // namespace

ReadOutcome readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                            std::string& contents) {
  contents.clear();
  const auto unreadable = [&path](const char* what, int error) {
    return ReadOutcome{error == ENOENT ? ReadProblem::Missing : ReadProblem::Unreadable, error,
                       failure(what, path, error)};
  };
  const auto tooLarge = [&path, maxBytes] {
    return ReadOutcome{ReadProblem::TooLarge, 0,
                       quoted(path) + " is larger than " + decimalText(maxBytes) + " bytes"};
  };
  // O_NONBLOCK: a pipe or device under the name must not stall the program; only regular files
  // are read.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid())
    return unreadable("cannot open", errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0)
    return unreadable("cannot read", errno);
  if (!S_ISREG(status.st_mode))
    return {ReadProblem::NotRegular, 0, quoted(path) + " is not a regular file"};
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > maxBytes)
    return tooLarge();
  std::string text(maxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return unreadable("cannot read", errno);
    }
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes)  // it grew while being read
    return tooLarge();
  text.resize(filled);
  contents = std::move(text);
  return {};
}

WriteOutcome writeAtomically(const std::filesystem::path& path, std::string_view text,
                             ExistingFile existing,
                             const std::function<void(const std::filesystem::path&)>& whileWriting) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..")
    return {quoted(path) + " names no file", false};
  std::filesystem::path folderPath = path.parent_path();
  if (folderPath.empty())
    folderPath = ".";
  Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid())
    return {failure("cannot open the folder", folderPath, errno), false};

  // A file that is replaced keeps its permissions (one the user made private stays private); a
  // new one gets the usual ones.
  std::optional<mode_t> keptMode;
  struct stat status {};
  if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (existing == ExistingFile::Keep)
      return {quoted(path) + " exists", true};
    if (S_ISLNK(status.st_mode))
      return {quoted(path) + " is a symbolic link; it is not followed", false};
    if (!S_ISREG(status.st_mode))
      return {quoted(path) + " is not a regular file", false};
    keptMode = status.st_mode & kPermissionBits;
  } else if (errno != ENOENT) {
    return {failure("cannot look at", path, errno), false};
  }

  std::string temporary;
  int created = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && created < 0; ++attempt) {
    temporary = temporaryName(name);
    // Created no wider than the file it replaces, so its text is never readable by more users
    // than before, not even for a moment.
    created = ::openat(folder.get(), temporary.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       keptMode.value_or(kFileMode));
    if (created < 0 && errno != EEXIST)
      break;
  }
  if (created < 0)
    return {failure("cannot create a file in", folderPath, errno), false};
  Descriptor file(created);

  auto fail = [&](const std::string& what, int error) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return WriteOutcome{what + ": " + reason(error), false};
  };
  // The umask narrowed the mode at creation; the replaced file's own bits are set exactly.
  if (keptMode && ::fchmod(file.get(), *keptMode) != 0) {
    const int error = errno;
    return fail("cannot set the permissions of " + quoted(folderPath / temporary), error);
  }
  if (!writeAll(file.get(), text)) {
    const int error = errno;
    return fail("cannot write " + quoted(folderPath / temporary), error);
  }
  if (whileWriting)
    whileWriting(folderPath / temporary);
  if (::fsync(file.get()) != 0) {
    const int error = errno;
    return fail("cannot flush " + quoted(folderPath / temporary) + " to disk", error);
  }
  if (file.closeNow() != 0) {
    const int error = errno;
    return fail("cannot write " + quoted(folderPath / temporary), error);
  }

  if (existing == ExistingFile::Keep) {
    if (renameWithoutReplacing(folder.get(), temporary, name) != 0) {
      const int error = errno;
      ::unlinkat(folder.get(), temporary.c_str(), 0);
      if (error == EEXIST)
        return {quoted(path) + " exists", true};
      return {"cannot rename the new file to " + quoted(path) + ": " + reason(error), false};
    }
  } else if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
    // rename replaces a link that appeared in the meantime itself, never the file it points to.
    const int error = errno;
    return fail("cannot rename the new file to " + quoted(path), error);
  }
  // The rename is on disk only once the folder is; some file systems cannot flush a folder.
  if (::fsync(folder.get()) != 0 && errno != EINVAL)
    return {failure("cannot flush to disk the folder", folderPath, errno), false};
  return {};
}

std::string readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string& contents) {
  return readRegularFile(path, maxBytes, contents).message;
}

std::string makePrivateFolder(const std::filesystem::path& folder) {
  if (folder.empty())
    return "no folder given";
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (part.empty() || part == partial.root_path())
      continue;
    if (::mkdir(partial.c_str(), kFolderMode) != 0 && errno != EEXIST)
      return failure("cannot create the folder", partial, errno);
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0)
    return failure("cannot look at", folder, errno);
  if (!S_ISDIR(status.st_mode))
    return quoted(folder) + " is not a folder";
  return {};
}

std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinks = 40;  // as the kernel allows
  fs::path current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error)))
      return current;
    const fs::path next = fs::read_symlink(current, error);
    if (error)
      return std::nullopt;
    const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
    current = next.is_absolute() ? next : folder / next;
  }
  return std::nullopt;
}

FolderCheck checkFolderTakesFiles(const std::filesystem::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return {FolderAccess::Missing, 0};
  // A new file is made there and renamed: the folder itself must take writes, whatever the
  // permissions of the files in it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return {FolderAccess::NotWritable, errno};
  return {};
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0)
      static_cast<void>(::close(static_cast<int>(handle_)));
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  // Closing the last descriptor of the open file releases the flock.
  if (handle_ >= 0)
    static_cast<void>(::close(static_cast<int>(handle_)));
}

struct FileLockAccess {
  static FileLock make(int fd) { return FileLock(fd); }
};

std::variant<FileLock, LockRefusal> lockFile(const std::filesystem::path& path, LockTarget target) {
  // flock needs a descriptor of the file, not write access to it: a device node is opened for
  // reading only, and never waits (O_NONBLOCK). A lock file of our own is made with the user's
  // default permissions; O_NOFOLLOW keeps a planted link from making us create or lock another
  // file.
  const int flags = target == LockTarget::LockFile
                        ? O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                        : O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int error = errno;
    return LockRefusal{false, error, failure("cannot open", path, error)};
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0)
    return FileLockAccess::make(fd);
  const int error = errno;
  static_cast<void>(::close(fd));
  return LockRefusal{error == EWOULDBLOCK, error, failure("cannot lock", path, error)};
}

}  // namespace trimwerk::settings::files
