// The few file operations that settings files, the backup folder and the demonstration state file
// need, over the platform's own calls: a bounded read that never blocks on a pipe or device, an
// atomic write that never follows a symbolic link, a private folder and a lock. One file per
// platform implements it (file_system_posix.cpp, file_system_windows.cpp); on Windows a
// "symbolic link" is any reparse point (a symbolic link or a junction). Reasons are English and
// word the system's errors the same on every platform (error_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace trimwerk::settings::files {

enum class ReadProblem {
  None,
  Missing,     // nothing has the name
  NotRegular,  // a folder, a pipe, a device
  TooLarge,    // more than the bytes asked for
  Unreadable,  // the system refused to open or read it: `error` says why
};

struct ReadOutcome {
  ReadProblem problem = ReadProblem::None;
  int error = 0;        // the errno value of Missing and Unreadable
  std::string message;  // empty on success, else the reason (English), naming the path
};

// Reads the regular file at `path` into `contents` if it holds at most `maxBytes`; a symbolic
// link is followed. `contents` is empty unless the read succeeded.
ReadOutcome readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                            std::string& contents);

// The same, with only the reason: empty on success.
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
// and flushes the folder. On POSIX systems a file that is replaced keeps its permission bits (0600
// stays 0600), which the temporary file has from its creation on; a new file gets 0644 less the
// umask. On Windows the new file takes the folder's access rules, and a read-only file is refused
// (Windows keeps it from being replaced). A symbolic link or anything but a regular file at `path`
// is refused. After a failure no temporary file is left. `whileWriting` (for tests) runs once the
// text is in the temporary file, before it takes the name.
WriteOutcome writeAtomically(
    const std::filesystem::path& path, std::string_view text, ExistingFile existing,
    const std::function<void(const std::filesystem::path& temporary)>& whileWriting = {});

// The file that a write through `path` would reach: the end of its chain of symbolic links,
// whether or not that file exists yet; `path` itself when it is no link. Nullopt for links that
// do not end (a loop), or (on Windows, where a link's target is known only once it exists) that
// lead to nothing.
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path);

enum class FolderAccess {
  Writable,     // new files can be made in it
  Missing,      // no folder has the name
  NotWritable,  // the user may not make files in it: `error` says why
};

struct FolderCheck {
  FolderAccess access = FolderAccess::Writable;
  int error = 0;  // the errno value of NotWritable
};

// Whether this user can make new files in `folder` (and rename them there).
FolderCheck checkFolderTakesFiles(const std::filesystem::path& folder);

// Creates `folder` and every missing folder above it, private to this user (0700 on POSIX
// systems; on Windows only the user has access, inherited by what is made in it); folders that
// exist are left as they are. Returns an empty string when `folder` is a folder afterwards, else the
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
  // The platform's handle of the open file: a descriptor, or a Windows HANDLE.
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

enum class LockTarget {
  ExistingFile,  // lock the file at the path (a device node, say); a missing file is a refusal
  LockFile,      // a lock file of our own: made when missing; a symbolic link is not followed
};

struct LockRefusal {
  bool heldElsewhere = false;  // another lock holds the file; else the file could not be opened
                               // or locked at all
  int error = 0;               // the errno value
  std::string reason;          // English: "cannot open "/x/y": Permission denied"
};

// Takes the lock of the file at `path` without waiting.
std::variant<FileLock, LockRefusal> lockFile(const std::filesystem::path& path, LockTarget target);

}  // namespace trimwerk::settings::files
