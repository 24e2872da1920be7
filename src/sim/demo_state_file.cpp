#include "sim/demo_state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "params/esc_parameter_block.h"
#include "params/little_endian.h"
#include "settings/number_text.h"

namespace trimwerk::sim {

using settings::decimalText;

namespace {

namespace fs = std::filesystem;

// Tries at unused temporary names before a save gives up; a clash needs another writer with the
// same process id in the same nanosecond.
constexpr int kTemporaryNameAttempts = 16;
constexpr std::size_t kReadBufferBytes = 4096;

std::string errnoText(int error) {
  return std::generic_category().message(error);
}

// Owns a file descriptor opened for reading. Closing one that was only read cannot lose data, so
// its result does not matter.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(int fd) : fd_(fd) {}
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  ~ReadDescriptor() { static_cast<void>(::close(fd_)); }
  int get() const { return fd_; }

 private:
  int fd_;
};

DemoStateFileResult refusedFile(const fs::path& path, const std::string& problem) {
  return {DemoStateFileStatus::Refused, std::nullopt, path.string() + ": " + problem};
}

bool isFolder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

fs::path folderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

DemoStateSaveResult saveFailed(const fs::path& path, const std::string& reason) {
  return {false, "cannot save the demonstration state to " + path.string() + ": " + reason};
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return false;
    if (written == 0) {
      errno = EIO;  // a write that takes nothing would never end
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens a new file next to `target` under a name no other file has, with `mode` from the start
// (the umask may take bits away, never add them). Returns -1 with errno set.
int createTemporaryFile(const fs::path& target, mode_t mode, fs::path& temporary) {
  const auto stamp =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += decimalText(static_cast<std::uint64_t>(::getpid()));
    name += '-';
    name += decimalText(stamp + static_cast<std::uint64_t>(attempt));
    temporary = folderOf(target) / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// Makes the rename itself survive a power cut. The new file is in place whatever this says, so a
// folder that cannot be synced (some file systems refuse) does not turn the save into a failure.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  static_cast<void>(::fsync(fd));
  static_cast<void>(::close(fd));
}

}  // namespace

std::optional<fs::path> demoStateTarget(const fs::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  fs::path current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error)))
      return current;
    const fs::path next = fs::read_symlink(current, error);
    if (error)
      return std::nullopt;
    current = next.is_absolute() ? next : folderOf(current) / next;
  }
  return std::nullopt;
}

std::optional<std::string> demoStateFolderRefusal(const fs::path& path) {
  const std::optional<fs::path> target = demoStateTarget(path);
  if (!target)
    return path.string() + ": cannot open: " + errnoText(ELOOP);
  const fs::path folder = folderOf(*target);
  if (!isFolder(folder))
    return path.string() + ": the folder " + folder.string() + " does not exist";
  // A save makes a new file there and renames it over the old one: the folder itself must take
  // writes, whatever the file's own permissions.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return path.string() + ": the folder " + folder.string() +
           " cannot be written to: " + errnoText(errno);
  return std::nullopt;
}

DemoStateFileResult loadDemoStateFile(const fs::path& path) {
  if (path.empty())
    return {DemoStateFileStatus::Refused, std::nullopt, "the state file has an empty name"};
  // Non-blocking, so that a FIFO at the path cannot hold up the start; only regular files are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT)
      return refusedFile(path, "cannot open: " + errnoText(error));
    // A link to a file that does not exist yet is followed: the first save makes its target.
    // Without a folder to save in, say so now, not after the first store.
    if (std::optional<std::string> refusal = demoStateFolderRefusal(path))
      return {DemoStateFileStatus::Refused, std::nullopt, std::move(*refusal)};
    return {DemoStateFileStatus::Missing, std::nullopt, {}};
  }
  ReadDescriptor file(fd);

  struct stat info {};
  if (::fstat(file.get(), &info) != 0)
    return refusedFile(path, "cannot read: " + errnoText(errno));
  if (!S_ISREG(info.st_mode))
    return refusedFile(path, "not a regular file");

  std::string text;
  char buffer[kReadBufferBytes];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return refusedFile(path, "cannot read: " + errnoText(errno));
    if (count == 0)
      break;
    text.append(buffer, static_cast<std::size_t>(count));
    if (text.size() > kMaxDemoStateBytes)
      return refusedFile(path, "longer than " + decimalText(kMaxDemoStateBytes) +
                                   " bytes, which no state file is");
  }

  DemoStateResult state = demoStateFromJson(text);
  if (!state.interface)
    return refusedFile(path, state.error);
  // A file that loads but could never be saved again would lose every store of this run.
  if (std::optional<std::string> refusal = demoStateFolderRefusal(path))
    return {DemoStateFileStatus::Refused, std::nullopt, std::move(*refusal)};
  return {DemoStateFileStatus::Loaded, std::move(state.interface), {}};
}

DemoStateSaveResult saveDemoStateFile(const fs::path& path, const SimulatedInterface& interface,
                                      const std::function<void(const fs::path&)>& whileWriting) {
  if (path.empty())
    return {false, "cannot save the demonstration state: the file has an empty name"};
  // Any settings page is kept, an erased one too: the next start finds the ESC as it was left.
  // A file the next start would refuse is worse than the file already there.
  const std::string text = demoStateToJson(interface);
  if (const DemoStateResult check = demoStateFromJson(text); !check.interface)
    return saveFailed(path, check.error);

  // Replace what a symbolic link points to, not the link, also when the target does not exist yet.
  const std::optional<fs::path> resolved = demoStateTarget(path);
  if (!resolved)
    return saveFailed(path, "cannot follow its symbolic links: " + errnoText(ELOOP));
  const fs::path& target = *resolved;

  // The permissions of the file it replaces, or a new file's (0666 less the umask), from the
  // moment the temporary file exists: it is never readable by more users than the old file.
  struct stat existing {};
  const bool replacesFile = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const mode_t mode = replacesFile ? (existing.st_mode & 07777) : 0666;

  fs::path temporary;
  const int fd = createTemporaryFile(target, mode, temporary);
  if (fd < 0) {
    const int error = errno;
    return saveFailed(
        path, "cannot create a file in " + folderOf(target).string() + ": " + errnoText(error));
  }

  // On failure the temporary file goes; the old state file was never touched.
  const auto abandon = [&](const char* what, int error, bool stillOpen) {
    if (stillOpen)
      static_cast<void>(::close(fd));
    static_cast<void>(::unlink(temporary.c_str()));
    return saveFailed(path, std::string(what) + ": " + errnoText(error));
  };

  // The umask may have taken bits the old file had; they are given back before any data is in.
  if (replacesFile && ::fchmod(fd, mode) != 0)
    return abandon("cannot keep the file's permissions", errno, true);
  if (!writeAll(fd, text))
    return abandon("cannot write", errno, true);
  if (whileWriting)
    whileWriting(temporary);
  if (::fsync(fd) != 0)
    return abandon("cannot write", errno, true);
  if (::close(fd) != 0)
    return abandon("cannot write", errno, false);
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    return abandon("cannot replace the file", errno, false);
  syncFolder(folderOf(target));
  return {true, {}};
}

}  // namespace trimwerk::sim
