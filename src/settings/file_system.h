// The few file operations that settings files and the backup folder need, over the platform's own
// calls: a bounded read that never blocks on a pipe or device, an atomic write that never follows
// a symbolic link, and a private folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace trimwerk::settings::files {

// Reads the regular file at `path` into `contents` if it holds at most `maxBytes`. Returns an empty
// string on success, else the reason (English); `contents` is then empty.
std::string readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string& contents);

enum class ExistingFile {
  Replace,  // a regular file at the path is replaced
  Keep,     // a file at the path stays as it is and the write reports `exists`
};

struct WriteOutcome {
  std::string error;    // empty on success, else the reason (English)
  bool exists = false;  // ExistingFile::Keep: something already had the name; nothing written
};

// Writes `text` to a new temporary file beside `path`, flushes it to disk, renames it to `path`
// and flushes the folder. A file that is replaced keeps its permission bits (0600 stays 0600); a
// new file gets 0644 less the umask. A symbolic link or
// anything but a regular file at `path` is refused. After a failure no temporary file is left.
WriteOutcome writeAtomically(const std::filesystem::path& path, std::string_view text,
                             ExistingFile existing);

// Creates `folder` and every missing folder above it with permissions 0700; folders that exist
// are left as they are. Returns an empty string when `folder` is a folder afterwards, else the
// reason (English).
std::string makePrivateFolder(const std::filesystem::path& folder);

// An exclusive lock on a file, held from lockFile() until this object is destroyed (or the process
// ends, also by a crash). It excludes every other lock on the same file: the same file system
// object, whatever name it is reached by, in this process as in any other, of any user.
class FileLock {
 public:
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // releases the lock

 private:
  friend struct FileLockAccess;
  explicit FileLock(int handle) : handle_(handle) {}
  int handle_;
};

enum class LockTarget {
  ExistingFile,  // lock the file at the path (a device node, say); a missing file is a refusal
  LockFile,      // a lock file of our own: made when missing; a symbolic link is not followed
};

struct LockRefusal {
  bool heldElsewhere = false;  // another lock holds the file; else the file could not be opened
                               // or locked at all
  int error = 0;               // the system's error number
  std::string reason;          // English: "cannot open "/x/y": Permission denied"
};

// Takes the lock of the file at `path` without waiting.
std::variant<FileLock, LockRefusal> lockFile(const std::filesystem::path& path, LockTarget target);

}  // namespace trimwerk::settings::files
