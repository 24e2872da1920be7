/*
 * Wraps an open hidapi device and its node's lock, and owns both until it is destroyed. Each
 * failing call leaves an errno in lastError_, taken from hidapi's error text where that text names
 * one and from errno otherwise. The report descriptor is read once, from hidapi or from sysfs
 * depending on the hidapi version built against, and then parsed. reportLengths() and readReport()
 * both rely on it; readReport() uses it to decide whether reports carry an ID byte.
 */
#include "hid/hidapi_device.h"

#include <hidapi.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "hid/hid_error_text.h"
#include "hid/report_framing.h"
#include "hid/sysfs_report_descriptor.h"

// hidapi hands out the report descriptor from 0.14 on; before, sysfs has it.
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
#define TRIMWERK_HIDAPI_HAS_REPORT_DESCRIPTOR 1
#endif

namespace trimwerk::hid {

HidapiDevice::HidapiDevice(::hid_device_* device, std::string path, DeviceLock lock)
    : device_(device), path_(std::move(path)), lock_(std::move(lock)) {}

HidapiDevice::~HidapiDevice() {
  hid_close(device_);
}

// The text is tried first; when it names no errno, the errno saved just after the call is
// returned.
std::uint32_t HidapiDevice::failureError(int errnoAfterCall) const {
  if (const std::uint32_t fromText = errorNumberFromHidapiText(hid_error(device_)))
    return fromText;
  return static_cast<std::uint32_t>(errnoAfterCall);
}

std::optional<link::HidAttributes> HidapiDevice::attributes() {
  // Cleared, so a failure that sets no errno gives 0 instead of an earlier value.
  errno = 0;
  const hid_device_info* info = hid_get_device_info(device_);
  if (info == nullptr) {
    lastError_ = failureError(errno);
    return std::nullopt;
  }
  return link::HidAttributes{info->vendor_id, info->product_id};
}

const ReportDescriptorResult* HidapiDevice::descriptor() {
  if (!descriptorFetched_) {
    // Set before reading, so a failed read is not tried again on later calls; descriptorError_
    // keeps its reason.
    descriptorFetched_ = true;
#ifdef TRIMWERK_HIDAPI_HAS_REPORT_DESCRIPTOR
    std::vector<std::uint8_t> bytes(HID_API_MAX_REPORT_DESCRIPTOR_SIZE);
    errno = 0;
    const int count = hid_get_report_descriptor(device_, bytes.data(), bytes.size());
    if (count < 0) {
      descriptorError_ = failureError(errno);
    } else {
      // count is the number of bytes hidapi filled, so the buffer is cut to that length before
      // parsing.
      bytes.resize(static_cast<std::size_t>(count));
      descriptor_ = parseReportDescriptor(bytes);
    }
#else
    const ReportDescriptorBytes bytes = readSysfsReportDescriptor(path_);
    if (bytes.ok())
      descriptor_ = parseReportDescriptor(bytes.bytes);
    else
      descriptorError_ = bytes.error;
#endif
    // A descriptor that was read but parses with errors is kept, and its error is EBADMSG.
    if (descriptor_ && !descriptor_->ok())
      descriptorError_ = EBADMSG;
  }
  return descriptor_ ? &*descriptor_ : nullptr;
}

std::optional<link::HidReportLengths> HidapiDevice::reportLengths() {
  const ReportDescriptorResult* parsed = descriptor();
  if (parsed == nullptr || !parsed->ok()) {
    lastError_ = descriptorError_;
    return std::nullopt;
  }
  return parsed->lengths;
}

bool HidapiDevice::writeReport(std::span<const std::uint8_t> report) {
  if (report.empty()) {
    lastError_ = EINVAL;
    return false;
  }
  // hidapi takes the report ID in byte 0 as Windows does; for an unnumbered report that byte is
  // 0 and the kernel drops it before the report goes out.
  errno = 0;
  const int written = hid_write(device_, report.data(), report.size());
  if (written < 0) {
    lastError_ = failureError(errno);
    return false;
  }
  // Writing fewer bytes than given counts as a failure, reported as EIO.
  if (static_cast<std::size_t>(written) != report.size()) {
    lastError_ = EIO;
    return false;
  }
  return true;
}

link::HidRead HidapiDevice::readReport(std::span<std::uint8_t> report,
                                       std::chrono::milliseconds timeout) {
  // Two bytes at the least: the first holds the report ID, or 0 for an unnumbered report, and the
  // rest the data.
  if (report.size() < 2) {
    lastError_ = EINVAL;
    return {link::HidReadResult::Failed, 0};
  }
  // Without a readable descriptor, take the reports as numbered, as the adapter's are.
  const ReportDescriptorResult* parsed = descriptor();
  const bool numbered = parsed == nullptr || !parsed->ok() || parsed->usesReportIds;
  const int milliseconds = hidapiTimeoutMilliseconds(timeout);
  int errnoAfterRead = 0;
  const link::HidRead result =
      readFramedReport(report, numbered, [&](std::span<std::uint8_t> buffer) {
        errno = 0;
        const int count = hid_read_timeout(device_, buffer.data(), buffer.size(), milliseconds);
        // errno is saved inside the callback, before readFramedReport can change it.
        errnoAfterRead = errno;
        return count;
      });
  // A zero timeout only looks at what waits, so its time-out leaves lastError_ as it was.
  if (result.result == link::HidReadResult::TimedOut && timeout.count() > 0)
    lastError_ = ETIMEDOUT;
  else if (result.result == link::HidReadResult::Failed)
    lastError_ = failureError(errnoAfterRead);
  return result;
}

}  // namespace trimwerk::hid
