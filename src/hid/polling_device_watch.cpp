/*
 * Finds arrivals and removals by listing the HID interfaces on each dispatch and comparing that
 * list with the one kept from the last call. This is used when no monitor can be made. The
 * constructor takes the first list, so devices present at start are not reported as arrivals.
 * Changes reach the sink with removals first, and alive_ lets dispatch stop once the sink has
 * destroyed the watch.
 */
#include "hid/polling_device_watch.h"

#include <algorithm>
#include <utility>

namespace trimwerk::hid {
namespace {

// Equal paths with two different instances, both read, count as different devices, giving a
// removal of the old one and an arrival of the new one.
bool sameDevice(const link::HidInterfaceInfo& a, const link::HidInterfaceInfo& b) {
  if (a.path != b.path)
    return false;
  // An instance that one list does not tell (it could not be read) does not tell devices apart.
  return a.instance.empty() || b.instance.empty() || a.instance == b.instance;
}

bool lists(const std::vector<link::HidInterfaceInfo>& list, const link::HidInterfaceInfo& device) {
  return std::any_of(list.begin(), list.end(),
                     [&](const link::HidInterfaceInfo& info) { return sameDevice(info, device); });
}

}  // namespace

std::vector<link::DeviceChange> interfaceListChanges(
    const std::vector<link::HidInterfaceInfo>& before,
    const std::vector<link::HidInterfaceInfo>& after) {
  std::vector<link::DeviceChange> changes;
  for (const auto& info : before) {
    if (!lists(after, info))
      changes.push_back({link::DeviceChangeKind::Removal, info.path});
  }
  for (const auto& info : after) {
    if (!lists(before, info))
      changes.push_back({link::DeviceChangeKind::Arrival, info.path});
  }
  return changes;
}

PollingDeviceWatch::PollingDeviceWatch(InterfaceLister lister, link::DeviceChangeSink sink,
                                       std::chrono::milliseconds interval)
    : lister_(std::move(lister)),
      sink_(std::move(sink)),
      interval_(interval),
      alive_(std::make_shared<bool>(true)) {
  if (auto present = lister_())
    known_ = std::move(*present);
}

PollingDeviceWatch::~PollingDeviceWatch() {
  *alive_ = false;
}

void PollingDeviceWatch::dispatchPending() {
  auto present = lister_();
  // A failed listing reports nothing and keeps the old list, so its changes show at the next
  // successful call.
  if (!present)
    return;
  const std::vector<link::DeviceChange> changes = interfaceListChanges(known_, *present);
  // The new list is in place before the sink runs, so a nested dispatch from inside the sink
  // does not report the same changes again.
  known_ = std::move(*present);
  // These copies outlive the watch if the sink destroys it; the loop checks the flag after each
  // change and stops.
  const std::shared_ptr<bool> alive = alive_;
  const link::DeviceChangeSink sink = sink_;
  for (const auto& change : changes) {
    sink(change);
    if (!*alive)
      return;
  }
}

std::unique_ptr<link::DeviceWatch> watchDevicesOrPoll(link::DeviceChangeSink sink,
                                                      const DeviceMonitorFactory& createMonitor,
                                                      InterfaceLister lister) {
  if (createMonitor) {
    if (auto monitor = createMonitor(sink))
      return monitor;
  }
  // With neither a monitor nor a lister, there is no watch, so the result is null.
  if (!lister)
    return nullptr;
  return std::make_unique<PollingDeviceWatch>(std::move(lister), std::move(sink));
}

}  // namespace trimwerk::hid
