// The program's HID transport on Linux: hidapi's hidraw backend for the devices, a udev monitor
// (or, without one, a steady comparison of the device list) for arrival and removal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/hid_transport.h"

namespace trimwerk::hid {

// The present hidraw interfaces in hidapi's order, each path once, with the vendor and product ID
// hidapi read from sysfs; nullopt when hidapi cannot list them. `error` (when given) receives the
// errno of a failure.
std::optional<std::vector<link::HidInterfaceInfo>> enumerateHidapiInterfaces(
    std::uint32_t* error = nullptr);

class SystemHidTransport final : public link::HidTransport {
 public:
  SystemHidTransport();
  ~SystemHidTransport() override;
  SystemHidTransport(const SystemHidTransport&) = delete;
  SystemHidTransport& operator=(const SystemHidTransport&) = delete;

  std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override;

  // Null when the path cannot be opened; lastError() then holds the errno of the open and
  // lastOpenDenied() tells a refusal for lack of permission (EACCES, EPERM). A device whose node
  // cannot be locked (another Trimwerk holds the lock, see device_lock.h) is not opened:
  // lastOpenBusy(), lastError() EBUSY or the lock's own failure.
  std::unique_ptr<link::HidDevice> open(const std::string& path) override;

  // A udev monitor when the udev daemon runs, else a watch that compares the device list once a
  // second. The watch does not depend on this transport and may outlive it.
  std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink sink) override;

  std::uint32_t lastError() const override { return lastError_; }
  bool lastOpenDenied() const override { return lastOpenDenied_; }
  bool lastOpenBusy() const override { return lastOpenBusy_; }

 private:
  std::uint32_t lastError_ = 0;
  bool lastOpenDenied_ = false;
  bool lastOpenBusy_ = false;
};

// The transport main wires into the program.
std::unique_ptr<link::HidTransport> makeSystemHidTransport();

}  // namespace trimwerk::hid
