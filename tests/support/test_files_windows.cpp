#include <windows.h>
// After windows.h, which it needs.
#include <winioctl.h>

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace trimwerk::testing {
namespace {

namespace fs = std::filesystem;

bool isReparsePoint(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A junction (a mount point reparse point) at the empty folder `link`, to the folder `target`.
// The reparse data of a mount point, as Microsoft documents it: the tag and the data's length,
// then the offsets and lengths of the substitute name ("\??\C:\target") and of the print name,
// both in one buffer of UTF-16 with a terminating zero each.
bool makeJunction(const fs::path& target, const fs::path& link) {
  if (!CreateDirectoryW(link.c_str(), nullptr))
    return false;
  const std::wstring substitute = L"\\??\\" + fs::absolute(target).wstring();
  const std::wstring print = fs::absolute(target).wstring();
  const auto substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  const auto printBytes = static_cast<WORD>(print.size() * sizeof(wchar_t));
  const WORD pathBytes = substituteBytes + sizeof(wchar_t) + printBytes + sizeof(wchar_t);
  const WORD dataBytes = 4 * sizeof(WORD) + pathBytes;
  std::vector<unsigned char> buffer(8 + dataBytes, 0);
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  const WORD offsets[4] = {0, substituteBytes, static_cast<WORD>(substituteBytes + sizeof(wchar_t)),
                           printBytes};
  std::memcpy(buffer.data(), &tag, 4);
  std::memcpy(buffer.data() + 4, &dataBytes, 2);
  std::memcpy(buffer.data() + 8, offsets, sizeof offsets);
  std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
  std::memcpy(buffer.data() + 16 + substituteBytes + sizeof(wchar_t), print.data(), printBytes);
  HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  DWORD returned = 0;
  const bool made = folder != INVALID_HANDLE_VALUE &&
                    DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                    nullptr);
  if (folder != INVALID_HANDLE_VALUE)
    CloseHandle(folder);
  if (!made)
    RemoveDirectoryW(link.c_str());
  return made;
}

}  // namespace

fs::path makeTempFolder(std::string_view prefix) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = fs::path(::testing::TempDir()) /
                            (std::string(prefix) + "-" + std::to_string(random()));
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder;
  }
  return {};
}

std::string makeSymbolicLink(const fs::path& target, const fs::path& link) {
  const fs::path resolved = target.is_absolute() ? target : link.parent_path() / target;
  const bool folder = fs::is_directory(resolved);
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                      SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  // Wine says it made the link and makes nothing: what is there counts, not the answer.
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && isReparsePoint(link))
    return {};
  const DWORD error = GetLastError();
  if (folder && makeJunction(resolved, link) && isReparsePoint(link))
    return {};
  return "the system made no symbolic link (error " + std::to_string(error) +
         "); wine 8 makes no reparse points";
}

bool isSymbolicLink(const fs::path& path) {
  return isReparsePoint(path);
}

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace trimwerk::testing
