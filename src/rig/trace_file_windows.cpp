// Windows implementation of the trace file: the checks by volume serial number and file index, the
// open that takes a reparse point as itself (never what it points to) and never truncates, and the
// unbuffered writes. Opening a pipe or device never waits on Windows; what is not a file on a disk
// or a console is refused once it is open.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>

#include "rig/trace_file.h"
#include "settings/windows_error.h"

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int errnoOf(DWORD code) {
  const int error = settings::errnoFromWindowsError(code);
  return error != 0 ? error : EIO;
}

// The file system object a handle stands for.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information))
    return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                      information.nFileIndexLow};
}

// The object `path` names now, links followed; nullopt when nothing has the name. Opened with no
// access rights, which even a file that others hold open without sharing allows.
std::optional<FileIdentity> identityOf(const fs::path& path) {
  HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::optional<FileIdentity> identity = identityOf(file);
  CloseHandle(file);
  return identity;
}

// The absolute path with "." and ".." resolved and no separator at its end, in lower case: Windows
// file names are compared without regard to case.
std::wstring comparableName(const fs::path& path) {
  std::error_code ignored;
  fs::path normal = fs::absolute(path, ignored).lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path())
    normal = normal.parent_path();
  std::wstring name = normal.native();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return name;
}

// The same checks for the file just opened, by its identity: a file that took one of the names'
// places since they were compared is caught here, before anything is emptied.
std::optional<TraceRefusal> refusalByObject(const FileIdentity& opened,
                                            const TraceExclusions& exclusions) {
  for (const fs::path& file : exclusions.stateFiles) {
    if (identityOf(file) == opened)
      return TraceRefusal::StateFile;
  }
  for (const fs::path& file : exclusions.filesInUse) {
    if (!file.empty() && identityOf(file) == opened)
      return TraceRefusal::FileInUse;
  }
  return std::nullopt;
}

bool isReparsePoint(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isFolder(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool namesSameFile(const fs::path& a, const fs::path& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  if (first && second)
    return *first == *second;
  return comparableName(a) == comparableName(b);
}

std::variant<std::unique_ptr<TraceFile>, TraceOpenError> TraceFile::open(
    const fs::path& path, const TraceExclusions& exclusions) {
  if (const auto refusal = traceRefusalByName(path, exclusions))
    return TraceOpenError{*refusal};

  // Never truncated by the open: only a file on a disk is emptied, once it is known to be one.
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself, so that it is refused, not followed.
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  bool created = true;
  HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, kFlags, nullptr);
  if (handle == INVALID_HANDLE_VALUE &&
      (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) {
    created = false;
    handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         kFlags, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (isReparsePoint(path))
      return TraceOpenError{TraceRefusal::SymbolicLink};
    // A folder cannot be opened for writing; it is told as Linux tells it.
    if (code == ERROR_ACCESS_DENIED && isFolder(path))
      return TraceOpenError{TraceRefusal::SystemError, EISDIR};
    // A pipe whose instances are all taken (or whose server has not yet waited for a client) is
    // a pipe all the same: refused as one, not as a busy file.
    if (code == ERROR_PIPE_BUSY)
      return TraceOpenError{TraceRefusal::NotRegularOrTerminal};
    return TraceOpenError{TraceRefusal::SystemError, errnoOf(code)};
  }
  const DWORD type = GetFileType(handle);
  std::unique_ptr<TraceFile> file(new TraceFile(reinterpret_cast<std::intptr_t>(handle), path));
  // A refused file that this open made goes again: a refusal changes nothing at the path. Only a
  // file on a disk was made; a device's name "made" nothing.
  const auto refuse = [&](TraceOpenError error) {
    file.reset();
    if (created && type == FILE_TYPE_DISK)
      DeleteFileW(path.c_str());
    return error;
  };

  if (type == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
      return refuse({TraceRefusal::SystemError, errnoOf(GetLastError())});
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      return refuse({TraceRefusal::SymbolicLink});
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return refuse({TraceRefusal::SystemError, EISDIR});
    if (!created) {
      const FileIdentity opened{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                                information.nFileIndexLow};
      if (const auto refusal = refusalByObject(opened, exclusions))
        return refuse({*refusal});
      LARGE_INTEGER start{};
      if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
        return refuse({TraceRefusal::SystemError, errnoOf(GetLastError())});
    }
    return file;
  }
  // A console is the terminal of Windows; every other device and every pipe is refused.
  DWORD mode = 0;
  if (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode))
    return file;
  return refuse({TraceRefusal::NotRegularOrTerminal});
}

TraceFile::~TraceFile() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool TraceFile::write(std::string_view line) {
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  while (!line.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(line.size(), 1u << 30));
    if (!WriteFile(handle, line.data(), chunk, &written, nullptr)) {
      error_ = errnoOf(GetLastError());
      return false;
    }
    if (written == 0) {
      error_ = EIO;
      return false;
    }
    line.remove_prefix(written);
  }
  return true;
}

}  // namespace trimwerk::rig
