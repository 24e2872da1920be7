// The program's HID transport on Windows: SetupAPI lists the HID interfaces, the HID class
// driver's functions tell their IDs and report lengths, overlapped file I/O carries the reports,
// and a device notification (or, without one, a steady comparison of the device list) tells
// arrival and removal. makeSystemHidTransport() (system_hid_transport.h) gives this transport.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/hid_transport.h"

namespace trimwerk::hid {

// How the transport opens a device path: the wide path, the access rights (0 to ask only for the
// attributes, GENERIC_READ | GENERIC_WRITE to use the device) and the flags. Gives the handle, or
// INVALID_HANDLE_VALUE with the thread's last error set. The program's opener is CreateFileW with
// sharing for reading and writing; tests wrap it to see which devices are opened, and how.
using DeviceOpener =
    std::function<void*(const std::wstring& path, std::uint32_t access, std::uint32_t flags)>;
DeviceOpener systemDeviceOpener();

// The present HID interfaces in SetupAPI's order, with the vendor and product ID each one gives
// on a handle opened without access rights (nullopt where even that fails): no device is opened
// for reading or writing to be listed. Nullopt when SetupAPI cannot list them; `error` (when
// given) receives the Windows error value of that failure.
std::optional<std::vector<link::HidInterfaceInfo>> enumerateWindowsHidInterfaces(
    const DeviceOpener& open, std::uint32_t* error = nullptr);

// What a failed open's Windows error value tells the user: a refusal for lack of permission
// (ERROR_ACCESS_DENIED), or a device that another program holds (ERROR_SHARING_VIOLATION, or
// ERROR_BUSY for an adapter another Trimwerk has claimed).
bool isPermissionError(std::uint32_t error);
bool isInUseError(std::uint32_t error);

class WindowsHidTransport final : public link::HidTransport {
 public:
  explicit WindowsHidTransport(DeviceOpener opener = systemDeviceOpener());

  std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override;

  // Claims the adapter (adapter_claim_windows.h), then opens the path for reading and writing with
  // overlapped I/O. Null when either fails: lastError() holds the Windows error value (ERROR_BUSY
  // when another Trimwerk has claimed it), lastOpenDenied() and lastOpenBusy() tell what it means.
  std::unique_ptr<link::HidDevice> open(const std::string& path) override;

  // A device notification on a message-only window, else a watch that compares the device list
  // once a second. The watch does not depend on this transport and may outlive it.
  std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink sink) override;

  std::uint32_t lastError() const override { return lastError_; }
  bool lastOpenDenied() const override { return lastOpenDenied_; }
  bool lastOpenBusy() const override { return lastOpenBusy_; }

 private:
  DeviceOpener opener_;
  std::uint32_t lastError_ = 0;
  bool lastOpenDenied_ = false;
  bool lastOpenBusy_ = false;
};

}  // namespace trimwerk::hid
