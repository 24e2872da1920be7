// The report descriptor of a hidraw node as the kernel publishes it in sysfs
// (<root>/hidrawN/device/report_descriptor), for hidapi versions that cannot hand it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trimwerk::hid {

// The kernel keeps no longer descriptor (HID_MAX_DESCRIPTOR_SIZE).
inline constexpr std::size_t kMaxReportDescriptorSize = 4096;

inline constexpr std::string_view kSysfsHidrawRoot = "/sys/class/hidraw";

struct ReportDescriptorBytes {
  std::vector<std::uint8_t> bytes;
  std::uint32_t error = 0;  // errno of the failure; 0 when `bytes` holds the descriptor

  bool ok() const { return error == 0; }
};

// Reads the descriptor of the node `devicePath` names ("/dev/hidraw3" -> "hidraw3") under
// `sysfsRoot`. Fails with ENODEV for a path whose last part is not a hidraw node name, with
// EMSGSIZE for a descriptor above kMaxReportDescriptorSize, or with the errno of open/read.
ReportDescriptorBytes readSysfsReportDescriptor(std::string_view devicePath,
                                                std::string_view sysfsRoot = kSysfsHidrawRoot);

// What tells the device behind the node apart from one plugged in later that gets the same node
// name: the sysfs device the node belongs to (<root>/hidrawN/device resolved, ending in a HID
// device name such as "0003:21B8:0001.000A" whose last number the kernel counts up with every new
// device). Empty when it cannot be had.
std::string hidrawDeviceIdentity(std::string_view devicePath,
                                 std::string_view sysfsRoot = kSysfsHidrawRoot);

}  // namespace trimwerk::hid
