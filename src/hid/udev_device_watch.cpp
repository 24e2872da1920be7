/*
 * Turns udev events on hidraw nodes into arrival and removal changes for a sink. create() checks
 * that the udev daemon's control path exists, then builds a context and a monitor filtered to
 * hidraw. The event loop watches eventDescriptor() and calls dispatchPending() when it is
 * readable. The watch owns both udev objects and releases them in its destructor; a shared flag
 * cleared there lets dispatching notice that the sink destroyed the watch.
 */
#include "hid/udev_device_watch.h"

#include <libudev.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace trimwerk::hid {
namespace {

constexpr const char* kHidrawSubsystem = "hidraw";
constexpr int kMaxEventsPerDispatch = 64;

std::string_view textOrEmpty(const char* text) {
  return text == nullptr ? std::string_view{} : std::string_view{text};
}

}  // namespace

std::optional<link::DeviceChange> deviceChangeFromUdevEvent(std::string_view action,
                                                            std::string_view devnode) {
  if (devnode.empty())
    return std::nullopt;
  if (action == "add")
    return link::DeviceChange{link::DeviceChangeKind::Arrival, std::string(devnode)};
  if (action == "remove")
    return link::DeviceChange{link::DeviceChangeKind::Removal, std::string(devnode)};
  return std::nullopt;
}

std::unique_ptr<UdevDeviceWatch> UdevDeviceWatch::create(link::DeviceChangeSink sink,
                                                         std::string_view udevControlPath) {
  if (::access(std::string(udevControlPath).c_str(), F_OK) != 0)
    return nullptr;
  ::udev* context = udev_new();
  if (context == nullptr)
    return nullptr;
  // "udev": events after the daemon has created the node and applied its rules (permissions).
  ::udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
  // Any failed step releases the monitor and context before returning null, so a half-built watch
  // never escapes.
  if (monitor == nullptr ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor, kHidrawSubsystem, nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor) < 0 || udev_monitor_get_fd(monitor) < 0) {
    udev_monitor_unref(monitor);
    udev_unref(context);
    return nullptr;
  }
  return std::unique_ptr<UdevDeviceWatch>(new UdevDeviceWatch(context, monitor, std::move(sink)));
}

UdevDeviceWatch::UdevDeviceWatch(::udev* context, ::udev_monitor* monitor,
                                 link::DeviceChangeSink sink)
    : context_(context),
      monitor_(monitor),
      sink_(std::move(sink)),
      alive_(std::make_shared<bool>(true)) {}

UdevDeviceWatch::~UdevDeviceWatch() {
  *alive_ = false;
  udev_monitor_unref(monitor_);
  udev_unref(context_);
}

int UdevDeviceWatch::eventDescriptor() const {
  return udev_monitor_get_fd(monitor_);
}

void UdevDeviceWatch::dispatchPending() {
  // Local copies of the flag and the sink outlive this watch if the sink destroys it, so the call
  // and the check after it never touch freed members.
  const std::shared_ptr<bool> alive = alive_;
  const link::DeviceChangeSink sink = sink_;
  for (int i = 0; i < kMaxEventsPerDispatch; ++i) {
    // The monitor's socket does not block: null once no event waits.
    ::udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr)
      return;
    const auto change = deviceChangeFromUdevEvent(textOrEmpty(udev_device_get_action(device)),
                                                  textOrEmpty(udev_device_get_devnode(device)));
    // The device is released before the sink runs, because the change already holds its own copy
    // of the node path.
    udev_device_unref(device);
    if (change) {
      sink(*change);
      // A cleared flag means the destructor ran inside the sink, so monitor_ must not be read
      // again.
      if (!*alive)
        return;
    }
  }
}

}  // namespace trimwerk::hid
