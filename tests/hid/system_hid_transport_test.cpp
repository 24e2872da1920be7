#include "hid/system_hid_transport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace trimwerk::hid {
namespace {

bool machineHasHidrawNodes() {
  std::error_code error;
  std::filesystem::directory_iterator nodes("/sys/class/hidraw", error);
  return !error && nodes != std::filesystem::directory_iterator{};
}

TEST(SystemHidTransport, EnumerationListsEachNodeOnceWithItsIds) {
  auto transport = makeSystemHidTransport();
  const auto interfaces = transport->enumerate();

  ASSERT_TRUE(interfaces.has_value());
  std::set<std::string> paths;
  for (const auto& info : *interfaces) {
    EXPECT_TRUE(info.path.starts_with("/dev/")) << info.path;
    EXPECT_TRUE(paths.insert(info.path).second) << info.path << " listed twice";
    EXPECT_TRUE(info.knownAttributes.has_value()) << info.path;
  }
  if (!machineHasHidrawNodes()) {
    EXPECT_TRUE(interfaces->empty());
  }
}

TEST(SystemHidTransport, OpeningAMissingNodeFailsWithItsErrno) {
  auto transport = makeSystemHidTransport();

  EXPECT_EQ(transport->open("/dev/hidraw-trimwerk-missing"), nullptr);

  EXPECT_EQ(transport->lastError(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_FALSE(transport->lastOpenDenied());
}

// hidapi 0.13 crashes on a path that opens but is not hidraw; such a path must be refused first.
TEST(SystemHidTransport, OpeningSomethingOtherThanHidrawIsRefused) {
  char name[] = "/tmp/trimwerk-not-hidraw-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  auto transport = makeSystemHidTransport();

  for (const char* path : {static_cast<const char*>(name), "/dev/null"}) {
    EXPECT_EQ(transport->open(path), nullptr) << path;
    EXPECT_EQ(transport->lastError(), static_cast<std::uint32_t>(ENOTTY)) << path;
    EXPECT_FALSE(transport->lastOpenDenied()) << path;
  }
  unlink(name);
}

// A node the user may not open, as a hidraw node is without the udev rule. Tests run as root on
// the build machines, so the check runs in a child that gives root up.
TEST(SystemHidTransportDeathTest, OpeningAForbiddenNodeIsToldApartAsDenied) {
  char name[] = "/tmp/trimwerk-forbidden-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchmod(fd, 0), 0);
  close(fd);

  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
          std::_Exit(2);
        auto transport = makeSystemHidTransport();
        const bool refused = transport->open(name) == nullptr;
        const bool denied = transport->lastOpenDenied();
        const bool eacces = transport->lastError() == static_cast<std::uint32_t>(EACCES);
        // A later failure for another reason is no denial.
        transport->open("/dev/hidraw-trimwerk-missing");
        const bool cleared = !transport->lastOpenDenied();
        std::_Exit(refused && denied && eacces && cleared ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  unlink(name);
}

TEST(SystemHidTransport, WatcherStartsOrFallsBackToPolling) {
  auto transport = makeSystemHidTransport();
  int received = 0;
  auto watch = transport->watchDevices([&](const link::DeviceChange&) { ++received; });

  ASSERT_NE(watch, nullptr);
  if (watch->eventDescriptor() >= 0) {
    EXPECT_EQ(watch->pollInterval(), std::chrono::milliseconds{0});
  } else {
    EXPECT_EQ(watch->pollInterval(), std::chrono::milliseconds{1000});
  }

  // The watch does not lean on the transport it came from.
  transport.reset();
  watch->dispatchPending();
  EXPECT_EQ(received, 0);
}

}  // namespace
}  // namespace trimwerk::hid
