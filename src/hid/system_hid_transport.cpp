#include "hid/system_hid_transport.h"

#include <fcntl.h>
#include <hidapi.h>
#include <sys/ioctl.h>
#include <unistd.h>
// After sys/ioctl.h, which it needs.
#include <linux/hidraw.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "hid/device_lock.h"
#include "hid/hid_error_text.h"
#include "hid/hidapi_device.h"
#include "hid/polling_device_watch.h"
#include "hid/sysfs_report_descriptor.h"
#include "hid/udev_device_watch.h"

namespace trimwerk::hid {
namespace {

// hidapi keeps global state; hid_exit releases it once the last transport is gone. The program
// is single-threaded, so a plain count will do.
int hidapiUsers = 0;

// hid_enumerate gives null both for "no devices" and for a failure; only this text is a failure.
constexpr std::wstring_view kHidapiNoUdevText = L"Couldn't create udev context";

// The node is tried here before hidapi gets it, for two reasons: hid_open_path keeps only the
// text of its open(2) failure, while a permission refusal must be told apart by its errno; and
// hidapi 0.13 crashes when a path it opened turns out not to be hidraw. Only hidraw answers the
// descriptor size request. 0 when the path is a hidraw node that opens for reading and writing.
int hidrawNodeError(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return errno;
  int descriptorSize = 0;
  const int error = ::ioctl(fd, HIDIOCGRDESCSIZE, &descriptorSize) < 0 ? errno : 0;
  ::close(fd);
  return error;
}

bool isPermissionError(int number) {
  return number == EACCES || number == EPERM;
}

}  // namespace

std::optional<std::vector<link::HidInterfaceInfo>> enumerateHidapiInterfaces(std::uint32_t* error) {
  errno = 0;
  hid_device_info* devices = hid_enumerate(0, 0);
  const int errnoAfterCall = errno;
  if (devices == nullptr) {
    const wchar_t* text = hid_error(nullptr);
    if (text != nullptr && std::wstring_view{text} == kHidapiNoUdevText) {
      if (error != nullptr)
        *error = static_cast<std::uint32_t>(errnoAfterCall);
      return std::nullopt;
    }
    return std::vector<link::HidInterfaceInfo>{};
  }
  std::vector<link::HidInterfaceInfo> interfaces;
  for (const hid_device_info* device = devices; device != nullptr; device = device->next) {
    // hidapi lists a node once per top-level collection; the link opens nodes, so once is enough.
    if (device->path == nullptr || *device->path == '\0')
      continue;
    const std::string path = device->path;
    bool listed = false;
    for (const auto& known : interfaces)
      listed = listed || known.path == path;
    if (!listed)
      interfaces.push_back({path, link::HidAttributes{device->vendor_id, device->product_id},
                            hidrawDeviceIdentity(path)});
  }
  hid_free_enumeration(devices);
  return interfaces;
}

SystemHidTransport::SystemHidTransport() {
  // hid_init only sets the locale up when none is set; its result is 0 on the hidraw backend.
  if (hidapiUsers++ == 0)
    (void)hid_init();
}

SystemHidTransport::~SystemHidTransport() {
  if (--hidapiUsers == 0)
    (void)hid_exit();
}

std::optional<std::vector<link::HidInterfaceInfo>> SystemHidTransport::enumerate() {
  std::uint32_t error = 0;
  auto interfaces = enumerateHidapiInterfaces(&error);
  if (!interfaces)
    lastError_ = error;
  return interfaces;
}

std::unique_ptr<link::HidDevice> SystemHidTransport::open(const std::string& path) {
  lastOpenDenied_ = false;
  lastOpenBusy_ = false;
  int number = hidrawNodeError(path);
  if (number == 0) {
    // Taken before the node is opened for good: a second Trimwerk must not even read the
    // adapter's answers meant for the first.
    auto lock = lockDeviceNode(path);
    if (const auto* busy = std::get_if<DeviceBusy>(&lock)) {
      lastError_ = static_cast<std::uint32_t>(busy->error == EWOULDBLOCK ? EBUSY : busy->error);
      lastOpenBusy_ = true;
      return nullptr;
    }
    errno = 0;
    hid_device* device = hid_open_path(path.c_str());
    if (device != nullptr)
      return std::make_unique<HidapiDevice>(device, path, std::move(std::get<DeviceLock>(lock)));
    // The node changed in between (unplugged, or its permissions just set by udev).
    const int errnoAfterCall = errno;
    number = static_cast<int>(errorNumberFromHidapiText(hid_error(nullptr)));
    if (number == 0)
      number = errnoAfterCall;
  }
  lastError_ = static_cast<std::uint32_t>(number);
  lastOpenDenied_ = isPermissionError(number);
  return nullptr;
}

std::unique_ptr<link::DeviceWatch> SystemHidTransport::watchDevices(link::DeviceChangeSink sink) {
  return watchDevicesOrPoll(
      std::move(sink),
      [](link::DeviceChangeSink monitorSink) -> std::unique_ptr<link::DeviceWatch> {
        return UdevDeviceWatch::create(std::move(monitorSink));
      },
      [] { return enumerateHidapiInterfaces(); });
}

std::unique_ptr<link::HidTransport> makeSystemHidTransport() {
  return std::make_unique<SystemHidTransport>();
}

}  // namespace trimwerk::hid
