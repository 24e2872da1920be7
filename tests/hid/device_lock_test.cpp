// The adapter's lock is a lock on its device node. Plain files in a temporary folder stand in for
// the nodes: flock treats them alike, and no test opens a real device node.
#include "hid/device_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace trimwerk::hid {
namespace {

namespace fs = std::filesystem;

class DeviceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/trimwerk-lock-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    for (const char* name : {"hidraw3", "hidraw4"})
      std::ofstream(folder_ / name).put('\0');
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string node(const char* name) const { return (folder_ / name).string(); }
  // The errno of a refused lock, 0 when the lock was had (and released again at once).
  static int refusal(const std::string& path) {
    auto lock = lockDeviceNode(path);
    const auto* busy = std::get_if<DeviceBusy>(&lock);
    return busy ? busy->error : 0;
  }

  fs::path folder_;
};

TEST_F(DeviceLockTest, ASecondLockOnTheSameNodeIsRefusedUntilTheFirstIsReleased) {
  {
    auto first = lockDeviceNode(node("hidraw3"));
    ASSERT_TRUE(std::holds_alternative<DeviceLock>(first));
    // flock locks belong to the open file: a second open, in this process as in another, is
    // refused.
    EXPECT_EQ(refusal(node("hidraw3")), EWOULDBLOCK);
    EXPECT_EQ(refusal(node("hidraw4")), 0) << "another adapter is free";

    DeviceLock moved = std::move(std::get<DeviceLock>(first));
    EXPECT_EQ(refusal(node("hidraw3")), EWOULDBLOCK) << "a moved lock stays held";
  }
  EXPECT_EQ(refusal(node("hidraw3")), 0);
}

// Under sudo or over SSH a program sees another runtime folder and another user; the node is the
// same, and so is its lock, whatever name it is reached by.
TEST_F(DeviceLockTest, TheLockIsTheNodesWhateverNameOrRuntimeFolderReachesIt) {
  ASSERT_EQ(::link(node("hidraw3").c_str(), node("hard-link").c_str()), 0);
  fs::create_symlink(node("hidraw3"), node("soft-link"));
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string previous = saved ? saved : "";

  ::setenv("XDG_RUNTIME_DIR", (folder_ / "one").c_str(), 1);
  auto first = lockDeviceNode(node("hidraw3"));
  ASSERT_TRUE(std::holds_alternative<DeviceLock>(first));
  ::setenv("XDG_RUNTIME_DIR", (folder_ / "two").c_str(), 1);
  for (const char* name : {"hidraw3", "hard-link", "soft-link"})
    EXPECT_EQ(refusal(node(name)), EWOULDBLOCK) << name;

  if (saved)
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(DeviceLockTest, ANodeThatCannotBeLockedIsRefusedNotUsedUnguarded) {
  EXPECT_EQ(refusal(node("hidraw9")), ENOENT);
}

}  // namespace
}  // namespace trimwerk::hid
