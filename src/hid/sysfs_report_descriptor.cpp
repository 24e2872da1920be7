/*
 * Turns a hidraw device path into paths under sysfs, once the last part of the path is checked to
 * be a bare hidrawN name. From there it either resolves the node's device or reads its report
 * descriptor with plain POSIX calls.
 */
#include "hid/sysfs_report_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace trimwerk::hid {
namespace {

constexpr std::string_view kNodePrefix = "hidraw";

// Only a plain node name may become part of the sysfs path: no "..", no separators.
bool isHidrawNodeName(std::string_view name) {
  // "hidraw" with no number after it is refused, as is any other name.
  if (!name.starts_with(kNodePrefix) || name.size() == kNodePrefix.size())
    return false;
  const std::string_view number = name.substr(kNodePrefix.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t currentError() {
  return static_cast<std::uint32_t>(errno);
}

}  // namespace

std::string hidrawDeviceIdentity(std::string_view devicePath, std::string_view sysfsRoot) {
  const std::size_t slash = devicePath.rfind('/');
  const std::string_view node =
      slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1);
  if (!isHidrawNodeName(node))
    return {};
  std::string link(sysfsRoot);
  link.append("/").append(node).append("/device");
  std::error_code error;
  // canonical follows the device symlink; any failure, such as a node that is gone, gives an empty
  // identity.
  const std::filesystem::path device = std::filesystem::canonical(link, error);
  return error ? std::string() : device.string();
}

ReportDescriptorBytes readSysfsReportDescriptor(std::string_view devicePath,
                                                std::string_view sysfsRoot) {
  ReportDescriptorBytes result;
  const std::size_t slash = devicePath.rfind('/');
  const std::string_view node =
      slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1);
  if (!isHidrawNodeName(node)) {
    result.error = ENODEV;
    return result;
  }
  std::string file(sysfsRoot);
  file.append("/").append(node).append("/device/report_descriptor");

  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = currentError();
    return result;
  }
  // One byte more than the limit tells an over-long descriptor from one that just fits.
  result.bytes.resize(kMaxReportDescriptorSize + 1);
  std::size_t filled = 0;
  // Reads until end of file or until the buffer is full. Short reads add up, and a read cut off by
  // a signal is retried.
  while (filled < result.bytes.size()) {
    const ssize_t count = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      result.error = currentError();
      break;
    }
    if (count == 0)
      break;
    filled += static_cast<std::size_t>(count);
  }
  ::close(fd);
  // A buffer filled to 4097 bytes means the file went past the limit.
  if (result.ok() && filled > kMaxReportDescriptorSize)
    result.error = EMSGSIZE;
  // On failure no partial bytes are handed back.
  result.bytes.resize(result.ok() ? filled : 0);
  return result;
}

}  // namespace trimwerk::hid
