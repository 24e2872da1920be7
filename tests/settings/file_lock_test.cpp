// The exclusive lock on a file: one holder at a time, the lock file made when missing, a planted
// link never followed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/file_system.h"
#include "support/test_files.h"
#include "temp_folder.h"

namespace trimwerk::settings::files {
namespace {

namespace fs = std::filesystem;

TEST(FileLock, ALockFileIsMadeWhenMissingAndHeldByOneAtATime) {
  testing::TempFolder folder;
  const fs::path file = folder.path() / "esc.json.lock";
  {
    auto first = lockFile(file, LockTarget::LockFile);
    ASSERT_TRUE(std::holds_alternative<FileLock>(first));
    EXPECT_TRUE(fs::is_regular_file(file));
    auto second = lockFile(file, LockTarget::LockFile);
    ASSERT_TRUE(std::holds_alternative<LockRefusal>(second));
    EXPECT_TRUE(std::get<LockRefusal>(second).heldElsewhere);
    EXPECT_EQ(std::get<LockRefusal>(second).error, EAGAIN);  // EWOULDBLOCK on Linux, not with mingw
  }
  EXPECT_TRUE(std::holds_alternative<FileLock>(lockFile(file, LockTarget::LockFile)));
}

TEST(FileLock, AnExistingFileIsLockedOnlyWhenItExists) {
  testing::TempFolder folder;
  const fs::path file = folder.path() / "node";
  auto missing = lockFile(file, LockTarget::ExistingFile);
  ASSERT_TRUE(std::holds_alternative<LockRefusal>(missing));
  EXPECT_FALSE(std::get<LockRefusal>(missing).heldElsewhere);
  EXPECT_EQ(std::get<LockRefusal>(missing).error, ENOENT);
  // The system's words follow the process locale.
  EXPECT_EQ(
      std::get<LockRefusal>(missing).reason.rfind("cannot open \"" + file.string() + "\": ", 0),
      0u);
  EXPECT_FALSE(fs::exists(file));
}

// In a folder others may write to, a link planted at the lock's name must not make us create or
// lock another file.
TEST(FileLock, APlantedLinkAtALockFilesNameIsNotFollowed) {
  testing::TempFolder folder;
  const fs::path victim = folder.path() / "victim";
  if (const std::string why = testing::makeSymbolicLink(victim, folder.path() / "esc.json.lock");
      !why.empty())
    GTEST_SKIP() << why;
  auto lock = lockFile(folder.path() / "esc.json.lock", LockTarget::LockFile);
  ASSERT_TRUE(std::holds_alternative<LockRefusal>(lock));
  EXPECT_EQ(std::get<LockRefusal>(lock).error, ELOOP);
  EXPECT_FALSE(fs::exists(victim));
}

}  // namespace
}  // namespace trimwerk::settings::files
