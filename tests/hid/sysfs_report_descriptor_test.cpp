/*
 * Tests the Linux lookups that turn a hidraw node path such as /dev/hidraw3 into sysfs data.
 * readSysfsReportDescriptor reads <root>/<node>/device/report_descriptor under a given root, and
 * hidrawDeviceIdentity resolves the node's device link. The SysfsTree fixture builds that layout
 * in a fresh temporary directory for each test and removes it afterwards. Errors come back as
 * errno numbers.
 */
#include "hid/sysfs_report_descriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/hex.h"

namespace trimwerk::hid {
namespace {

using testing::hexFromBytes;

// A private stand-in for /sys/class/hidraw with the nodes a test writes into it.
class SysfsTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name must be a writable array, and the name it
    // produces becomes the root.
    char name[] = "/tmp/trimwerk-sysfs-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void writeDescriptor(const std::string& node, const std::vector<std::uint8_t>& bytes) {
    // The layout the reader expects, with the descriptor in
    // <root>/<node>/device/report_descriptor.
    const auto dir = root_ / node / "device";
    std::filesystem::create_directories(dir);
    std::ofstream file(dir / "report_descriptor", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path root_;
};

TEST_F(SysfsTree, ReadsTheDescriptorOfTheNodeThePathNames) {
  writeDescriptor("hidraw3", {0x06, 0x00, 0xFF, 0xC0});
  // hidraw30 starts with hidraw3, so reading the wrong node would show in the bytes compared
  // below.
  writeDescriptor("hidraw30", {0x05, 0x01});

  const ReportDescriptorBytes result = readSysfsReportDescriptor("/dev/hidraw3", root_.string());

  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(hexFromBytes(result.bytes), "06 00 ff c0");
}

TEST_F(SysfsTree, DescriptorOfTheKernelsLongestIsRead) {
  // Exactly kMaxReportDescriptorSize bytes is accepted; one byte more is refused in the next test.
  writeDescriptor("hidraw0", std::vector<std::uint8_t>(kMaxReportDescriptorSize, 0x55));
  const ReportDescriptorBytes result = readSysfsReportDescriptor("/dev/hidraw0", root_.string());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.bytes.size(), kMaxReportDescriptorSize);
}

TEST_F(SysfsTree, LongerDescriptorIsRefused) {
  writeDescriptor("hidraw0", std::vector<std::uint8_t>(kMaxReportDescriptorSize + 1, 0x55));
  const ReportDescriptorBytes result = readSysfsReportDescriptor("/dev/hidraw0", root_.string());
  // The refusal gives EMSGSIZE and hands back no partial bytes.
  EXPECT_EQ(result.error, static_cast<std::uint32_t>(EMSGSIZE));
  EXPECT_TRUE(result.bytes.empty());
}

TEST_F(SysfsTree, MissingNodeGivesTheOpenError) {
  EXPECT_EQ(readSysfsReportDescriptor("/dev/hidraw7", root_.string()).error,
            static_cast<std::uint32_t>(ENOENT));
}

TEST_F(SysfsTree, PathsThatNameNoHidrawNodeAreRefusedBeforeAnyLookup) {
  // Only a plain node name becomes part of the sysfs path, so nothing leads out of the tree.
  for (const char* path : {"/dev/hidraw", "/dev/hidrawx", "/dev/hidraw1/..", "/dev/..",
                           "/dev/usb/hiddev0", "", "hidraw-1", "/dev/hidraw0/"}) {
    // Each of these paths gives ENODEV, whatever the tree holds.
    EXPECT_EQ(readSysfsReportDescriptor(path, root_.string()).error,
              static_cast<std::uint32_t>(ENODEV))
        << path;
  }
}

TEST_F(SysfsTree, TheDeviceIdentityIsTheSysfsDeviceTheNodeBelongsTo) {
  namespace fs = std::filesystem;
  // As the kernel lays it out: class/hidraw/hidrawN/device links to the HID device.
  const fs::path first = root_ / "devices" / "0003:21B8:0001.0007";
  const fs::path second = root_ / "devices" / "0003:21B8:0001.0008";
  fs::create_directories(first);
  fs::create_directories(second);
  fs::create_directories(root_ / "hidraw3");
  // The identity is the directory the device link resolves to, not the link itself.
  fs::create_directory_symlink(first, root_ / "hidraw3" / "device");
  EXPECT_EQ(hidrawDeviceIdentity("/dev/hidraw3", root_.string()), first.string());

  // Unplugged and plugged in again: the same node name, another device.
  fs::remove(root_ / "hidraw3" / "device");
  // After the link is replaced, the same node name resolves to the second device directory.
  fs::create_directory_symlink(second, root_ / "hidraw3" / "device");
  EXPECT_EQ(hidrawDeviceIdentity("/dev/hidraw3", root_.string()), second.string());

  // A node without an entry gives an empty string, and so does a path that names no node.
  EXPECT_EQ(hidrawDeviceIdentity("/dev/hidraw9", root_.string()), "") << "gone";
  EXPECT_EQ(hidrawDeviceIdentity("/dev/hidraw3/..", root_.string()), "") << "no node name";
}

}  // namespace
}  // namespace trimwerk::hid
