/*
 * Tests how interfaceListChanges turns two enumerations into removals and arrivals, and how
 * PollingDeviceWatch drives it. Its constructor takes a first listing as the baseline, and each
 * dispatchPending takes one more listing and hands the differences one at a time to the sink. The
 * PollingWatch fixture feeds the listings from a script queue, counts them, and records what the
 * sink gets. A hook inside the sink can re-enter or destroy the watch. watchDevicesOrPoll is
 * checked to take a monitor when its factory makes one, and otherwise to fall back to polling with
 * the same sink.
 */
#include "hid/polling_device_watch.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace trimwerk::hid {
namespace {

using Lists = std::vector<std::optional<std::vector<link::HidInterfaceInfo>>>;

// Builds an enumeration that holds only these paths and no other information, so any comparison of
// it rests on the paths alone.
std::vector<link::HidInterfaceInfo> present(std::initializer_list<const char*> paths) {
  std::vector<link::HidInterfaceInfo> list;
  for (const char* path : paths)
    list.push_back({path, std::nullopt});
  return list;
}

// Writes each change as + or - followed by its path and a space; for example, an arrival at
// /dev/hidraw1 and then a removal of /dev/hidraw0 give "+/dev/hidraw1 -/dev/hidraw0 ".
std::string describe(const std::vector<link::DeviceChange>& changes) {
  std::string text;
  for (const auto& change : changes)
    text += (change.kind == link::DeviceChangeKind::Arrival ? "+" : "-") + change.path + " ";
  return text;
}

// A watch whose enumerations come one by one from a script, and whose sink records the changes.
class PollingWatch : public ::testing::Test {
 protected:
  void start(std::deque<std::optional<std::vector<link::HidInterfaceInfo>>> script) {
    script_ = std::move(script);
    watch_ = std::make_unique<PollingDeviceWatch>(
        [this]() -> std::optional<std::vector<link::HidInterfaceInfo>> {
          // Counted before the empty check, so a call made after the script has run out still
          // shows in listings_.
          ++listings_;
          // A script that has run out reads as a failed listing.
          if (script_.empty())
            return std::nullopt;
          auto next = script_.front();
          script_.pop_front();
          return next;
        },
        [this](const link::DeviceChange& change) {
          received_.push_back(change);
          // The hook runs after the change is recorded, so a hook that re-enters or destroys the
          // watch already finds that change in received_.
          if (onChange_)
            onChange_();
        });
  }

  std::deque<std::optional<std::vector<link::HidInterfaceInfo>>> script_;
  std::unique_ptr<PollingDeviceWatch> watch_;
  std::vector<link::DeviceChange> received_;
  std::function<void()> onChange_;
  int listings_ = 0;
};

TEST(InterfaceListChanges, RemovalsInOldOrderThenArrivalsInNewOrder) {
  const auto changes =
      interfaceListChanges(present({"/dev/hidraw0", "/dev/hidraw1", "/dev/hidraw2"}),
                           present({"/dev/hidraw4", "/dev/hidraw1", "/dev/hidraw3"}));
  // hidraw1 is in both lists and gives nothing; hidraw0 and hidraw2 leave in the old list's order,
  // then hidraw4 and hidraw3 arrive in the new list's order.
  EXPECT_EQ(describe(changes), "-/dev/hidraw0 -/dev/hidraw2 +/dev/hidraw4 +/dev/hidraw3 ");
}

TEST(InterfaceListChanges, SameListsInOtherOrderChangeNothing) {
  EXPECT_TRUE(interfaceListChanges(present({"/dev/hidraw0", "/dev/hidraw1"}),
                                   present({"/dev/hidraw1", "/dev/hidraw0"}))
                  .empty());
}

TEST(InterfaceListChanges, AQuickReplugAtTheSamePathIsARemovalAndAnArrival) {
  // Each entry also carries a sysfs device; the two lists differ only in the device behind
  // /dev/hidraw3.
  const std::vector<link::HidInterfaceInfo> before = {
      {"/dev/hidraw0", std::nullopt, "/sys/devices/usb1/1-1/1-1:1.0/0003:046D:C52B.0001"},
      {"/dev/hidraw3", std::nullopt, "/sys/devices/usb1/1-2/1-2:1.0/0003:21B8:0001.0007"}};
  const std::vector<link::HidInterfaceInfo> after = {
      {"/dev/hidraw0", std::nullopt, "/sys/devices/usb1/1-1/1-1:1.0/0003:046D:C52B.0001"},
      {"/dev/hidraw3", std::nullopt, "/sys/devices/usb1/1-2/1-2:1.0/0003:21B8:0001.0008"}};
  EXPECT_EQ(describe(interfaceListChanges(before, after)), "-/dev/hidraw3 +/dev/hidraw3 ");
  // Where one list cannot tell the instance, the path alone decides.
  EXPECT_TRUE(interfaceListChanges(before, present({"/dev/hidraw0", "/dev/hidraw3"})).empty());
}

TEST_F(PollingWatch, PollsOnceASecondWithoutDescriptor) {
  start({present({})});
  EXPECT_EQ(watch_->pollInterval(), std::chrono::milliseconds{1000});
  EXPECT_EQ(watch_->eventDescriptor(), -1);
}

TEST_F(PollingWatch, WhatIsPresentAtRegistrationIsNoArrival) {
  // The constructor takes the first listing; dispatchPending takes the second, which is identical
  // to the first.
  start({present({"/dev/hidraw0"}), present({"/dev/hidraw0"})});
  EXPECT_EQ(listings_, 1);

  watch_->dispatchPending();

  EXPECT_EQ(listings_, 2);
  EXPECT_TRUE(received_.empty());
}

TEST_F(PollingWatch, ReportsEachChangeOnceAcrossPolls) {
  // Four listings: the baseline, hidraw1 arriving, no change, then hidraw0 leaving; the three
  // dispatches use the last three.
  start({present({"/dev/hidraw0"}), present({"/dev/hidraw0", "/dev/hidraw1"}),
         present({"/dev/hidraw0", "/dev/hidraw1"}), present({"/dev/hidraw1"})});

  watch_->dispatchPending();
  watch_->dispatchPending();
  watch_->dispatchPending();

  EXPECT_EQ(describe(received_), "+/dev/hidraw1 -/dev/hidraw0 ");
}

TEST_F(PollingWatch, FailedListingChangesNothing) {
  // Were the failure taken as an empty list, the open adapter would seem removed and come back.
  start({present({"/dev/hidraw0"}), std::nullopt, present({"/dev/hidraw0"})});

  // The failed listing is skipped, and the next one is compared with the baseline rather than with
  // an empty list.
  watch_->dispatchPending();
  watch_->dispatchPending();

  EXPECT_TRUE(received_.empty());
}

TEST_F(PollingWatch, FailedFirstListingReportsLaterDevicesAsArrivals) {
  // With no baseline, hidraw0 in the next successful listing is reported as an arrival, as if
  // compared with an empty list.
  start({std::nullopt, present({"/dev/hidraw0"})});

  watch_->dispatchPending();

  EXPECT_EQ(describe(received_), "+/dev/hidraw0 ");
}

TEST_F(PollingWatch, NestedDispatchFromTheSinkDoesNotRepeatChanges) {
  // The link may run a modal message box inside the sink, whose loop polls again.
  start({present({}), present({"/dev/hidraw0", "/dev/hidraw1"}),
         present({"/dev/hidraw0", "/dev/hidraw1"})});
  bool nested = false;
  // The hook re-enters only once. The nested dispatch takes the third listing, which matches the
  // second, and must add nothing while the outer dispatch still has hidraw1 to deliver.
  onChange_ = [&] {
    if (!nested) {
      nested = true;
      watch_->dispatchPending();
    }
  };

  watch_->dispatchPending();

  EXPECT_EQ(describe(received_), "+/dev/hidraw0 +/dev/hidraw1 ");
}

TEST_F(PollingWatch, SinkMayDestroyTheWatch) {
  start({present({}), present({"/dev/hidraw0", "/dev/hidraw1"})});
  // Destroying the watch in the first sink call ends delivery there, so hidraw1 is never reported.
  onChange_ = [&] { watch_.reset(); };

  watch_->dispatchPending();

  EXPECT_EQ(describe(received_), "+/dev/hidraw0 ");
}

TEST(WatchDevicesOrPoll, TakesTheMonitorWhenThereIsOne) {
  // A bare subclass, because the test only checks that the object the factory made is the one
  // handed back.
  class Monitor : public link::DeviceWatch {};
  link::DeviceWatch* made = nullptr;
  int listings = 0;
  auto watch =
      watchDevicesOrPoll([](const link::DeviceChange&) {},
                         [&](link::DeviceChangeSink) -> std::unique_ptr<link::DeviceWatch> {
                           auto monitor = std::make_unique<Monitor>();
                           made = monitor.get();
                           return monitor;
                         },
                         [&] {
                           ++listings;
                           return std::optional{present({})};
                         });

  EXPECT_EQ(watch.get(), made);
  // When a monitor is made, the lister is never called, not even for a baseline.
  EXPECT_EQ(listings, 0);
}

TEST(WatchDevicesOrPoll, PollsWhenNoMonitorCanBeMade) {
  std::vector<link::DeviceChange> received;
  // The first list becomes the baseline when the fallback is built; the second gives the arrival.
  Lists lists{present({}), present({"/dev/hidraw5"})};
  std::size_t next = 0;
  auto watch = watchDevicesOrPoll(
      [&](const link::DeviceChange& change) { received.push_back(change); },
      [](link::DeviceChangeSink) { return std::unique_ptr<link::DeviceWatch>{}; },
      [&] { return next < lists.size() ? lists[next++] : std::nullopt; });

  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->pollInterval(), kDevicePollInterval);
  watch->dispatchPending();

  // The sink given for the monitor still reaches the fallback.
  EXPECT_EQ(describe(received), "+/dev/hidraw5 ");
}

}  // namespace
}  // namespace trimwerk::hid
