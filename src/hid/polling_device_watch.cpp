#include "hid/polling_device_watch.h"

#include <algorithm>
#include <utility>

namespace trimwerk {
namespace {

bool sameDevice(const HidInterfaceInfo& a, const HidInterfaceInfo& b) {
  if (a.path != b.path)
    return false;
  // An instance that one list does not tell (it could not be read) does not tell devices apart.
  return a.instance.empty() || b.instance.empty() || a.instance == b.instance;
}

bool lists(const std::vector<HidInterfaceInfo>& list, const HidInterfaceInfo& device) {
  return std::any_of(list.begin(), list.end(),
                     [&](const HidInterfaceInfo& info) { return sameDevice(info, device); });
}

}  // namespace

std::vector<DeviceChange> interfaceListChanges(const std::vector<HidInterfaceInfo>& before,
                                               const std::vector<HidInterfaceInfo>& after) {
  std::vector<DeviceChange> changes;
  for (const auto& info : before) {
    if (!lists(after, info))
      changes.push_back({DeviceChangeKind::Removal, info.path});
  }
  for (const auto& info : after) {
    if (!lists(before, info))
      changes.push_back({DeviceChangeKind::Arrival, info.path});
  }
  return changes;
}

PollingDeviceWatch::PollingDeviceWatch(InterfaceLister lister, DeviceChangeSink sink,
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
  if (!present)
    return;
  const std::vector<DeviceChange> changes = interfaceListChanges(known_, *present);
  // The new list is in place before the sink runs, so a nested dispatch from inside the sink
  // does not report the same changes again.
  known_ = std::move(*present);
  const std::shared_ptr<bool> alive = alive_;
  const DeviceChangeSink sink = sink_;
  for (const auto& change : changes) {
    sink(change);
    if (!*alive)
      return;
  }
}

std::unique_ptr<DeviceWatch> watchDevicesOrPoll(DeviceChangeSink sink,
                                                const DeviceMonitorFactory& createMonitor,
                                                InterfaceLister lister) {
  if (createMonitor) {
    if (auto monitor = createMonitor(sink))
      return monitor;
  }
  if (!lister)
    return nullptr;
  return std::make_unique<PollingDeviceWatch>(std::move(lister), std::move(sink));
}

}  // namespace trimwerk
