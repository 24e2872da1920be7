// Arrival and removal of HID interfaces on Windows: a message-only window registered for the HID
// interface class's device notifications (RegisterDeviceNotificationW). Windows sends the window a
// WM_DEVICECHANGE whenever the thread that made it takes its messages: Qt's event loop does that
// by itself, trimwerk-cli's wait does it through dispatchPending(). The window only notes each
// change; dispatchPending() hands them to the sink, from the event loop as on Linux.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "link/hid_transport.h"

namespace trimwerk::hid {

// How often the event loop hands the noted changes on; each look costs no more than a glance at
// the window's messages.
inline constexpr std::chrono::milliseconds kNotificationDispatchInterval{100};

// The change a WM_DEVICECHANGE stands for: DBT_DEVICEARRIVAL is an arrival and
// DBT_DEVICEREMOVECOMPLETE a removal, of the interface the record names, for a record of an
// interface of the HID class. Every other event and record, and a record whose stated size is
// larger than `available` or too small for its name, is none. The path is in the link's form
// (device_path_windows.h). `record` may be null.
std::optional<link::DeviceChange> deviceChangeFromBroadcast(std::uintptr_t event,
                                                            const void* record,
                                                            std::size_t available);

class WindowsDeviceWatch final : public link::DeviceWatch {
 public:
  // A message-only window of the calling thread with its registration; null when either cannot
  // be had. The watch must be destroyed on the same thread.
  static std::unique_ptr<WindowsDeviceWatch> create(link::DeviceChangeSink sink);
  ~WindowsDeviceWatch() override;
  WindowsDeviceWatch(const WindowsDeviceWatch&) = delete;
  WindowsDeviceWatch& operator=(const WindowsDeviceWatch&) = delete;

  std::chrono::milliseconds pollInterval() const override { return kNotificationDispatchInterval; }

  // Takes the window's waiting messages, then hands the changes noted since the last call to the
  // sink in their order. The sink may dispatch again or destroy this watch.
  void dispatchPending() override;

  // The window (an HWND), for tests that send it a notification.
  void* window() const { return window_; }

 private:
  friend struct WindowsDeviceWatchAccess;  // the window procedure notes the changes
  explicit WindowsDeviceWatch(link::DeviceChangeSink sink);

  link::DeviceChangeSink sink_;
  void* window_ = nullptr;
  void* registration_ = nullptr;
  std::deque<link::DeviceChange> pending_;
  std::shared_ptr<bool> alive_;
};

}  // namespace trimwerk::hid
