// Windows implementation of the settings folder's file operations: wide paths at every system call,
// the atomic replace through MoveFileExW, FlushFileBuffers, reparse points (symbolic links,
// junctions) refused where the POSIX side refuses symbolic links, folders whose access rules name
// only their owner, and locks through LockFileEx.
#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include "settings/error_text.h"
#include "settings/file_system.h"
#include "settings/number_text.h"
#include "settings/utf8_path.h"
#include "settings/windows_error.h"

namespace trimwerk::settings::files {
namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryNameAttempts = 100;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string quoted(const fs::path& path) {
  return "\"" + utf8Path(path) + "\"";
}

// "cannot open "C:\x\y": No such file or directory". Takes the error code before anything else can
// change it.
std::string failure(std::string_view what, const fs::path& path, DWORD code) {
  return std::string(what) + " " + quoted(path) + ": " + windowsErrorText(code);
}

int errnoOf(DWORD code) {
  const int error = errnoFromWindowsError(code);
  return error != 0 ? error : EIO;
}

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid())
      CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Closes now and reports the result.
  bool closeNow() {
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0;
  }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }

 private:
  HANDLE handle_;
};

// The attributes of what has the name itself (a link is not followed); INVALID_FILE_ATTRIBUTES
// when nothing has it, or it cannot be looked at (GetLastError() tells).
DWORD attributesOf(const fs::path& path) {
  return GetFileAttributesW(path.c_str());
}

bool isFolder(const fs::path& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool nothingThere(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// A name no other writer uses at the same time: the process, a count and the clock; CREATE_NEW
// catches what is left.
std::string temporaryName(const std::string& name) {
  static std::uint64_t count = 0;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return "." + name + ".tmp-" + decimalText(static_cast<std::uint64_t>(GetCurrentProcessId())) +
         "-" + decimalText(++count) + "-" +
         decimalText(static_cast<std::uint64_t>(ticks) & 0xFFFFFF);
}

bool writeAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, text.data(), chunk, &written, nullptr))
      return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);  // a write that takes nothing would never end
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// Access rules that let only this user in, and that what is made inside inherits: "D:P" (a
// protected list, nothing inherited from above) with one entry, full access for the user's SID,
// for the folder and, through OICI, every file and folder in it. Empty when the user's SID cannot
// be had.
std::wstring privateFolderRules() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken))
    return {};
  Handle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0)
    return {};
  std::string buffer(size, '\0');
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
    return {};
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  wchar_t* sidText = nullptr;
  if (!ConvertSidToStringSidW(user->User.Sid, &sidText))
    return {};
  std::wstring rules = L"D:P(A;OICI;FA;;;" + std::wstring(sidText) + L")";
  LocalFree(sidText);
  return rules;
}

}  // namespace

ReadOutcome readRegularFile(const fs::path& path, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  const auto unreadable = [&path](const char* what, DWORD code) {
    return ReadOutcome{nothingThere(code) ? ReadProblem::Missing : ReadProblem::Unreadable,
                       errnoOf(code), failure(what, path, code)};
  };
  const auto notRegular = [&path] {
    return ReadOutcome{ReadProblem::NotRegular, 0, quoted(path) + " is not a regular file"};
  };
  const auto tooLarge = [&path, maxBytes] {
    return ReadOutcome{ReadProblem::TooLarge, 0,
                       quoted(path) + " is larger than " + decimalText(maxBytes) + " bytes"};
  };
  // Opening a pipe or device never waits for its other end on Windows; what is opened is read
  // only when it is a file on a disk. A folder cannot be opened this way at all.
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED && isFolder(path))
      return notRegular();
    return unreadable("cannot open", code);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    return notRegular();
  if (!GetFileInformationByHandle(file.get(), &information))
    return unreadable("cannot read", GetLastError());
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return notRegular();
  const std::uint64_t size =
      (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
  if (size > maxBytes)
    return tooLarge();
  std::string text(maxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - filled, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), text.data() + filled, chunk, &got, nullptr))
      return unreadable("cannot read", GetLastError());
    if (got == 0)
      break;
    filled += got;
  }
  if (filled > maxBytes)  // it grew while being read
    return tooLarge();
  text.resize(filled);
  contents = std::move(text);
  return {};
}

std::string readSmallFile(const fs::path& path, std::size_t maxBytes, std::string& contents) {
  return readRegularFile(path, maxBytes, contents).message;
}

WriteOutcome writeAtomically(const fs::path& path, std::string_view text, ExistingFile existing,
                             const std::function<void(const fs::path&)>& whileWriting) {
  const std::string name = utf8Path(path.filename());
  if (name.empty() || name == "." || name == "..")
    return {quoted(path) + " names no file", false};
  fs::path folderPath = path.parent_path();
  if (folderPath.empty())
    folderPath = ".";
  if (const DWORD folderAttributes = attributesOf(folderPath);
      folderAttributes == INVALID_FILE_ATTRIBUTES)
    return {failure("cannot open the folder", folderPath, GetLastError()), false};
  else if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {failure("cannot open the folder", folderPath, ERROR_DIRECTORY), false};

  // What has the name itself, a link not followed.
  if (const DWORD attributes = attributesOf(path); attributes != INVALID_FILE_ATTRIBUTES) {
    if (existing == ExistingFile::Keep)
      return {quoted(path) + " exists", true};
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      return {quoted(path) + " is a symbolic link; it is not followed", false};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return {quoted(path) + " is not a regular file", false};
    // Windows keeps a read-only file from being replaced; the file stays as the user marked it.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
      return {quoted(path) + " is read-only; it is not replaced", false};
  } else if (const DWORD code = GetLastError(); !nothingThere(code)) {
    return {failure("cannot look at", path, code), false};
  }

  fs::path temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD createError = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && created == INVALID_HANDLE_VALUE;
       ++attempt) {
    temporary = folderPath / pathFromUtf8(temporaryName(name));
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    createError = GetLastError();
    if (created == INVALID_HANDLE_VALUE && createError != ERROR_FILE_EXISTS &&
        createError != ERROR_ALREADY_EXISTS)
      break;
  }
  if (created == INVALID_HANDLE_VALUE)
    return {failure("cannot create a file in", folderPath, createError), false};
  Handle file(created);

  auto fail = [&](const std::string& what, DWORD code) {
    if (file.valid())
      file.closeNow();
    DeleteFileW(temporary.c_str());
    return WriteOutcome{what + ": " + windowsErrorText(code), false};
  };
  if (!writeAll(file.get(), text))
    return fail("cannot write " + quoted(temporary), GetLastError());
  if (whileWriting)
    whileWriting(temporary);
  if (!FlushFileBuffers(file.get()))
    return fail("cannot flush " + quoted(temporary) + " to disk", GetLastError());
  if (!file.closeNow())
    return fail("cannot write " + quoted(temporary), GetLastError());

  // MOVEFILE_WRITE_THROUGH: the rename is on disk when the call returns. Without
  // MOVEFILE_REPLACE_EXISTING a name taken by then is never replaced.
  const DWORD flags = existing == ExistingFile::Replace
                          ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH
                          : MOVEFILE_WRITE_THROUGH;
  if (!MoveFileExW(temporary.c_str(), path.c_str(), flags)) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    if (existing == ExistingFile::Keep && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS))
      return {quoted(path) + " exists", true};
    return {"cannot rename the new file to " + quoted(path) + ": " + windowsErrorText(code), false};
  }
  return {};
}

std::optional<fs::path> linkTarget(const fs::path& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  // The system follows the links when it opens the name; the handle names the file at their end.
  Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid())
    return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file.get(), name.data(),
                                                   static_cast<DWORD>(name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0)
      return std::nullopt;
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(length + 1);
  }
  // "\\?\C:\x" is "C:\x", and "\\?\UNC\server\share" is "\\server\share".
  constexpr std::wstring_view kLong = L"\\\\?\\";
  constexpr std::wstring_view kLongUnc = L"\\\\?\\UNC\\";
  if (name.starts_with(kLongUnc))
    return fs::path(L"\\\\" + name.substr(kLongUnc.size()));
  if (name.starts_with(kLong))
    return fs::path(name.substr(kLong.size()));
  return fs::path(name);
}

FolderCheck checkFolderTakesFiles(const fs::path& folder) {
  if (!isFolder(folder))
    return {FolderAccess::Missing, 0};
  // Windows has no cheap question for it: a file is made there, and goes when it is closed.
  const fs::path probe = folder / pathFromUtf8(temporaryName("trimwerk-probe"));
  Handle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file.valid())
    return {FolderAccess::NotWritable, errnoOf(GetLastError())};
  return {};
}

std::string makePrivateFolder(const fs::path& folder) {
  if (folder.empty())
    return "no folder given";
  const std::wstring rules = privateFolderRules();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (rules.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                           rules.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return "cannot make the folder " + quoted(folder) +
           " private: " + windowsErrorText(GetLastError());
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.lpSecurityDescriptor = descriptor;
  security.bInheritHandle = FALSE;

  std::string error;
  fs::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (!partial.has_relative_path())
      continue;  // "C:\" or "\\server\": nothing to make
    if (!CreateDirectoryW(partial.c_str(), &security)) {
      const DWORD code = GetLastError();
      // A share's name or a folder that is there already fails to be made, and is fine.
      if (isFolder(partial))
        continue;
      error = failure("cannot create the folder", partial, code);
      break;
    }
  }
  LocalFree(descriptor);
  if (!error.empty())
    return error;
  if (attributesOf(folder) == INVALID_FILE_ATTRIBUTES)
    return failure("cannot look at", folder, GetLastError());
  if (!isFolder(folder))
    return quoted(folder) + " is not a folder";
  return {};
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1)
      CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  // Closing the handle releases its lock.
  if (handle_ != -1)
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

struct FileLockAccess {
  static FileLock make(HANDLE handle) { return FileLock(reinterpret_cast<std::intptr_t>(handle)); }
};

std::variant<FileLock, LockRefusal> lockFile(const fs::path& path, LockTarget target) {
  // A lock file of our own is made when missing; a reparse point under its name is opened as
  // itself (not followed) and refused, as O_NOFOLLOW refuses a symbolic link on Linux. Others may
  // go on reading, writing or removing the file: the lock, not the sharing, is what excludes.
  const bool ownFile = target == LockTarget::LockFile;
  Handle file(CreateFileW(path.c_str(), ownFile ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                          kShareAll, nullptr, ownFile ? OPEN_ALWAYS : OPEN_EXISTING,
                          ownFile ? FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT
                                  : FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file.valid()) {
    const DWORD code = GetLastError();
    return LockRefusal{false, errnoOf(code), failure("cannot open", path, code)};
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (ownFile && GetFileInformationByHandle(file.get(), &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return LockRefusal{false, ELOOP, "cannot open " + quoted(path) + ": " + errorText(ELOOP)};
  // The whole of any length: every lock of the file meets this one.
  OVERLAPPED whole{};
  if (LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                 MAXDWORD, &whole))
    return FileLockAccess::make(file.release());
  const DWORD code = GetLastError();
  return LockRefusal{code == ERROR_LOCK_VIOLATION, errnoOf(code), failure("cannot lock", path, code)};
}

}  // namespace trimwerk::settings::files
