#include "hid/udev_device_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace trimwerk::hid {
namespace {

struct EventCase {
  const char* action;
  const char* devnode;
  std::optional<link::DeviceChangeKind> kind;
};

class UdevEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(UdevEvents, TranslateToTheLinksChanges) {
  const EventCase& c = GetParam();
  const auto change = deviceChangeFromUdevEvent(c.action, c.devnode);
  ASSERT_EQ(change.has_value(), c.kind.has_value());
  if (change) {
    EXPECT_EQ(change->kind, *c.kind);
    EXPECT_EQ(change->path, c.devnode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UdevEvents,
    ::testing::Values(EventCase{"add", "/dev/hidraw3", link::DeviceChangeKind::Arrival},
                      EventCase{"remove", "/dev/hidraw3", link::DeviceChangeKind::Removal},
                      // A node's rules re-run, or its driver (un)bound: the node stays as it was.
                      EventCase{"change", "/dev/hidraw3", std::nullopt},
                      EventCase{"bind", "/dev/hidraw3", std::nullopt},
                      EventCase{"unbind", "/dev/hidraw3", std::nullopt},
                      EventCase{"", "/dev/hidraw3", std::nullopt},
                      // Without a node there is nothing the link could open or compare.
                      EventCase{"add", "", std::nullopt}, EventCase{"remove", "", std::nullopt}));

// A stand-in for the daemon's control socket, so the monitor is made where no daemon runs.
class UdevMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/trimwerk-udev-control-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    controlPath_ = name;
  }
  void TearDown() override { unlink(controlPath_.c_str()); }

  std::string controlPath_;
};

TEST_F(UdevMonitor, NoDaemonGivesNoMonitor) {
  EXPECT_EQ(UdevDeviceWatch::create([](const link::DeviceChange&) {}, "/nonexistent/udev/control"),
            nullptr);
}

TEST_F(UdevMonitor, GivesAPollableSocketAndDispatchesWithoutBlocking) {
  int received = 0;
  auto watch =
      UdevDeviceWatch::create([&](const link::DeviceChange&) { ++received; }, controlPath_);
  if (watch == nullptr)
    GTEST_SKIP() << "this machine allows no udev netlink monitor";

  const int fd = watch->eventDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(watch->pollInterval(), std::chrono::milliseconds{0});
  pollfd waiting{fd, POLLIN, 0};
  EXPECT_GE(poll(&waiting, 1, 0), 0);

  // No hidraw node comes or goes on the test machines: nothing to hand on, and no wait.
  const auto start = std::chrono::steady_clock::now();
  watch->dispatchPending();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{1});
  EXPECT_EQ(received, 0);
}

}  // namespace
}  // namespace trimwerk::hid
