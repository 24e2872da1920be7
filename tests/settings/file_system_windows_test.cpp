// The Windows file layer against the cases Windows has of its own: the atomic replace, a name
// already taken, a read-only file, a reparse point, and names outside the ANSI code page, which
// our code holds as UTF-8 and the system as UTF-16.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "settings/file_system.h"
#include "settings/utf8_path.h"
#include "support/test_files.h"
#include "temp_folder.h"

namespace trimwerk::settings::files {
namespace {

namespace fs = std::filesystem;

using trimwerk::testing::contentsOf;
using trimwerk::testing::writePlain;

// What a case finds at the name before the write; `prepare` makes it and returns an empty
// string, or why the system cannot make it (the case is skipped then).
struct WriteCase {
  const char* name;
  std::string (*prepare)(const fs::path& folder, const fs::path& target);
  ExistingFile existing;
  bool written;           // the new text is at the name afterwards
  bool reportsExists;     // WriteOutcome::exists
  const char* errorPart;  // a part of the reason; "" when the write succeeds
  const char* before;     // what the name held and still holds when nothing is written
};

const WriteCase kWriteCases[] = {
    {"NewFile", [](const fs::path&, const fs::path&) { return std::string(); },
     ExistingFile::Replace, true, false, "", ""},
    {"ReplacesAnExistingFile",
     [](const fs::path&, const fs::path& target) {
       writePlain(target, "old\n");
       return std::string();
     },
     ExistingFile::Replace, true, false, "", ""},
    {"ATakenNameIsKept",
     [](const fs::path&, const fs::path& target) {
       writePlain(target, "old\n");
       return std::string();
     },
     ExistingFile::Keep, false, true, " exists", "old\n"},
    {"AReadOnlyFileIsNotReplaced",
     [](const fs::path&, const fs::path& target) {
       writePlain(target, "old\n");
       SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
       return std::string();
     },
     ExistingFile::Replace, false, false, "read-only", "old\n"},
    {"AFolderIsNoFile",
     [](const fs::path&, const fs::path& target) {
       fs::create_directory(target);
       return std::string();
     },
     ExistingFile::Replace, false, false, "not a regular file", nullptr},
    {"AReparsePointIsNotFollowed",
     [](const fs::path& folder, const fs::path& target) {
       writePlain(folder / "pointee.json", "old\n");
       return trimwerk::testing::makeSymbolicLink(folder / "pointee.json", target);
     },
     ExistingFile::Replace, false, false, "symbolic link", nullptr},
};

class WindowsAtomicWrite : public ::testing::TestWithParam<WriteCase> {
 protected:
  trimwerk::testing::TempFolder folder;
};

TEST_P(WindowsAtomicWrite, WritesOrRefusesAndLeavesNoTemporaryFile) {
  const WriteCase& c = GetParam();
  const fs::path target = folder.path() / "talon.json";
  if (const std::string why = c.prepare(folder.path(), target); !why.empty())
    GTEST_SKIP() << why;
  const std::vector<std::string> namesBefore = trimwerk::testing::namesIn(folder.path());

  const WriteOutcome outcome = writeAtomically(target, "new\n", c.existing);

  EXPECT_EQ(outcome.exists, c.reportsExists);
  if (c.written) {
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(contentsOf(target), "new\n");
    EXPECT_EQ(trimwerk::testing::namesIn(folder.path()), std::vector<std::string>{"talon.json"});
  } else {
    EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
    if (c.before != nullptr) {
      EXPECT_EQ(contentsOf(target), c.before);
    }
    // What a link leads to is untouched too.
    if (fs::exists(folder.path() / "pointee.json")) {
      EXPECT_EQ(contentsOf(folder.path() / "pointee.json"), "old\n");
    }
    EXPECT_EQ(trimwerk::testing::namesIn(folder.path()), namesBefore);
  }
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsAtomicWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "C:\Users\Jürgen\Einstellungen-ä€.json": a name the ANSI code page cannot spell ("€" is not in
// code page 1252's Latin-1 half, "ä" is; a Chinese letter is in none of the Western ones).
constexpr const char* kFolderUtf8 = "J\xC3\xBCrgen";                           // Jürgen
constexpr const char* kFileUtf8 = "Einstellungen-\xC3\xA4\xE2\x82\xAC\xE6\xB0\xB4.json";  // -ä€水
constexpr const wchar_t* kFolderWide = L"J\u00FCrgen";
constexpr const wchar_t* kFileWide = L"Einstellungen-\u00E4\u20AC\u6C34.json";

TEST(WindowsPaths, AUtf8NameReachesTheSystemAsItsOwnLettersAndComesBackTheSame) {
  trimwerk::testing::TempFolder folder;
  const fs::path inner = folder.path() / pathFromUtf8(kFolderUtf8);
  const fs::path file = inner / pathFromUtf8(kFileUtf8);

  ASSERT_EQ(makePrivateFolder(inner), "");
  ASSERT_EQ(writeAtomically(file, "{}\n", ExistingFile::Replace).error, "");

  // The system sees the letters themselves, named here in UTF-16 independently of the helper.
  const std::wstring wide = folder.path().wstring() + L"\\" + kFolderWide + L"\\" + kFileWide;
  EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
  std::string contents;
  EXPECT_EQ(readSmallFile(file, 100, contents), "");
  EXPECT_EQ(contents, "{}\n");
  // And the name comes back as the same UTF-8.
  EXPECT_EQ(utf8Path(file.filename()), kFileUtf8);
  EXPECT_EQ(utf8Path(file.parent_path().filename()), kFolderUtf8);
}

TEST(WindowsPaths, AMessageNamesTheFileInUtf8) {
  trimwerk::testing::TempFolder folder;
  const fs::path missing = folder.path() / pathFromUtf8(kFolderUtf8) / pathFromUtf8(kFileUtf8);
  std::string contents;
  const std::string message = readSmallFile(missing, 100, contents);
  EXPECT_NE(message.find(kFileUtf8), std::string::npos) << message;
  EXPECT_NE(message.find(kFolderUtf8), std::string::npos) << message;
}

TEST(WindowsFileLock, ASecondLockOnTheSameFileIsRefusedAsHeldElsewhere) {
  trimwerk::testing::TempFolder folder;
  const fs::path lock = folder.path() / pathFromUtf8(kFolderUtf8);
  auto first = lockFile(lock, LockTarget::LockFile);
  ASSERT_TRUE(std::holds_alternative<FileLock>(first));
  auto second = lockFile(lock, LockTarget::LockFile);
  ASSERT_TRUE(std::holds_alternative<LockRefusal>(second));
  EXPECT_TRUE(std::get<LockRefusal>(second).heldElsewhere);
}

}  // namespace
}  // namespace trimwerk::settings::files
