#include "hid/device_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace trimwerk::hid {
namespace {

namespace fs = std::filesystem;

class DeviceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/trimwerk-lock-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  bool busy(const std::string& path) {
    return std::holds_alternative<DeviceBusy>(lockDevice(path, folder_));
  }

  fs::path folder_;
};

TEST_F(DeviceLockTest, ASecondLockOnTheSameDeviceFindsItBusyUntilTheFirstIsReleased) {
  {
    auto first = lockDevice("/dev/hidraw3", folder_);
    ASSERT_TRUE(std::holds_alternative<DeviceLock>(first));
    EXPECT_TRUE(std::get<DeviceLock>(first).held());
    // flock locks belong to the open file: a second open, in this process as in another, is
    // refused.
    EXPECT_TRUE(busy("/dev/hidraw3"));
    EXPECT_FALSE(busy("/dev/hidraw4")) << "another adapter is free";

    // A moved lock stays held.
    DeviceLock moved = std::move(std::get<DeviceLock>(first));
    EXPECT_TRUE(busy("/dev/hidraw3"));
  }
  EXPECT_FALSE(busy("/dev/hidraw3"));
}

TEST_F(DeviceLockTest, TheLockFileIsNamedAfterThePathAndPrivateToTheUser) {
  EXPECT_EQ(deviceLockFileName("/dev/hidraw3"), "trimwerk-_dev_hidraw3.lock");
  EXPECT_EQ(deviceLockFileName("/dev/../x y\xE9"), "trimwerk-_dev_.._x_y_.lock");
  auto lock = lockDevice("/dev/hidraw3", folder_);
  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "trimwerk-_dev_hidraw3.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DeviceLockTest, WithoutAPlaceForTheLockTheDeviceIsUsedUnguarded) {
  auto lock = lockDevice("/dev/hidraw3", folder_ / "missing");
  ASSERT_TRUE(std::holds_alternative<DeviceLock>(lock));
  EXPECT_FALSE(std::get<DeviceLock>(lock).held());
}

TEST_F(DeviceLockTest, APlantedLinkIsNotFollowed) {
  const fs::path victim = folder_ / "victim";
  fs::create_symlink(victim, folder_ / "trimwerk-_dev_hidraw3.lock");
  auto lock = lockDevice("/dev/hidraw3", folder_);
  ASSERT_TRUE(std::holds_alternative<DeviceLock>(lock));
  EXPECT_FALSE(std::get<DeviceLock>(lock).held());
  EXPECT_FALSE(fs::exists(victim));
}

TEST_F(DeviceLockTest, TheFolderIsTheUsersRuntimeFolder) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string previous = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  EXPECT_EQ(deviceLockFolder(), folder_);
  ::setenv("XDG_RUNTIME_DIR", (folder_ / "missing").c_str(), 1);
  EXPECT_NE(deviceLockFolder(), folder_ / "missing");
  if (saved)
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace trimwerk::hid
