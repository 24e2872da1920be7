// One HID interface opened through hidapi's hidraw backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hid/device_lock.h"
#include "hid/report_descriptor.h"
#include "link/hid_transport.h"

struct hid_device_;

namespace trimwerk::hid {

class HidapiDevice final : public link::HidDevice {
 public:
  // Takes ownership of `device`, which was opened from the hidraw node `path`, and of the node's
  // lock; closes the device and releases the lock when destroyed.
  HidapiDevice(::hid_device_* device, std::string path, DeviceLock lock);
  ~HidapiDevice() override;
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  std::optional<link::HidAttributes> attributes() override;

  // From the device's report descriptor, read and parsed once; nullopt (lastError() EBADMSG)
  // when the descriptor is refused.
  std::optional<link::HidReportLengths> reportLengths() override;

  bool writeReport(std::span<const std::uint8_t> report) override;

  // A time-out leaves lastError() at ETIMEDOUT, unless `timeout` is zero (a look at what waits).
  // An unnumbered report arrives behind a 0 byte.
  link::HidRead readReport(std::span<std::uint8_t> report,
                           std::chrono::milliseconds timeout) override;

  std::uint32_t lastError() const override { return lastError_; }

 private:
  // The parsed report descriptor, fetched on first use; null when it cannot be read.
  const ReportDescriptorResult* descriptor();
  // The errno of the hidapi call that just failed: from hidapi's text, else `errnoAfterCall`.
  std::uint32_t failureError(int errnoAfterCall) const;

  ::hid_device_* device_;
  std::string path_;
  DeviceLock lock_;
  bool descriptorFetched_ = false;
  std::optional<ReportDescriptorResult> descriptor_;
  std::uint32_t descriptorError_ = 0;
  std::uint32_t lastError_ = 0;
};

}  // namespace trimwerk::hid
