// Arrival and removal found by comparing the list of present HID interfaces at a steady interval,
// for machines where no udev monitor can be had.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/hid_transport.h"

namespace trimwerk::hid {

// Lists the present HID interfaces; nullopt when the list cannot be obtained.
using InterfaceLister = std::function<std::optional<std::vector<link::HidInterfaceInfo>>()>;

inline constexpr std::chrono::milliseconds kDevicePollInterval{1000};

// What changed from `before` to `after`: a Removal for each device only in `before`, in its order,
// then an Arrival for each device only in `after`, in its order. A device is its path and, where
// both lists tell it, its instance: a quick re-plug that gets the same path is a removal and an
// arrival all the same.
std::vector<link::DeviceChange> interfaceListChanges(
    const std::vector<link::HidInterfaceInfo>& before,
    const std::vector<link::HidInterfaceInfo>& after);

class PollingDeviceWatch final : public link::DeviceWatch {
 public:
  // Takes the first list at once: what is present at registration gives no arrival.
  PollingDeviceWatch(InterfaceLister lister, link::DeviceChangeSink sink,
                     std::chrono::milliseconds interval = kDevicePollInterval);
  ~PollingDeviceWatch() override;

  std::chrono::milliseconds pollInterval() const override { return interval_; }

  // Lists the interfaces once and hands each change since the previous list to the sink. A list
  // that cannot be obtained changes nothing. The sink may dispatch again or destroy this watch.
  void dispatchPending() override;

 private:
  InterfaceLister lister_;
  link::DeviceChangeSink sink_;
  std::chrono::milliseconds interval_;
  std::vector<link::HidInterfaceInfo> known_;
  std::shared_ptr<bool> alive_;
};

// The watch the program uses: the one `createMonitor` gives, or when it gives none a
// PollingDeviceWatch over `lister`. Null only when neither can be had.
using DeviceMonitorFactory =
    std::function<std::unique_ptr<link::DeviceWatch>(link::DeviceChangeSink)>;
std::unique_ptr<link::DeviceWatch> watchDevicesOrPoll(link::DeviceChangeSink sink,
                                                      const DeviceMonitorFactory& createMonitor,
                                                      InterfaceLister lister);

}  // namespace trimwerk::hid
