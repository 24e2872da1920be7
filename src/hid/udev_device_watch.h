// Arrival and removal of hidraw nodes from a udev monitor, whose socket the program's event loop
// watches.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "link/hid_transport.h"

struct udev;
struct udev_monitor;

namespace trimwerk::hid {

// Exists while the udev daemon runs. Without the daemon a monitor can still be made, but no event
// ever reaches it.
inline constexpr std::string_view kUdevControlPath = "/run/udev/control";

// The change a udev event on a hidraw node stands for: "add" is an arrival and "remove" a
// removal of `devnode` ("/dev/hidrawN", the form hidapi lists); every other action, and an event
// without a node, is none.
std::optional<link::DeviceChange> deviceChangeFromUdevEvent(std::string_view action,
                                                            std::string_view devnode);

class UdevDeviceWatch final : public link::DeviceWatch {
 public:
  // A monitor on the hidraw subsystem that hands its changes to `sink`; null when no udev daemon
  // runs (`udevControlPath` is missing) or the monitor cannot be set up.
  static std::unique_ptr<UdevDeviceWatch> create(
      link::DeviceChangeSink sink, std::string_view udevControlPath = kUdevControlPath);
  ~UdevDeviceWatch() override;
  UdevDeviceWatch(const UdevDeviceWatch&) = delete;
  UdevDeviceWatch& operator=(const UdevDeviceWatch&) = delete;

  // The monitor's socket; readable while events wait.
  int eventDescriptor() const override;

  // Hands the waiting events to the sink without blocking, at most a bounded number per call so
  // that a flood of events cannot hold the event loop (the socket stays readable for the rest).
  // The sink may dispatch again or destroy this watch.
  void dispatchPending() override;

 private:
  UdevDeviceWatch(::udev* context, ::udev_monitor* monitor, link::DeviceChangeSink sink);

  ::udev* context_;
  ::udev_monitor* monitor_;
  link::DeviceChangeSink sink_;
  std::shared_ptr<bool> alive_;
};

}  // namespace trimwerk::hid
