#include "hid/device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace trimwerk::hid {

DeviceLock::DeviceLock(DeviceLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      static_cast<void>(::close(fd_));
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DeviceLock::~DeviceLock() {
  // Closing the last descriptor of the open file releases the flock.
  if (fd_ >= 0)
    static_cast<void>(::close(fd_));
}

struct DeviceLockAccess {
  static DeviceLock make(int fd) { return DeviceLock(fd); }
};

std::string deviceLockFileName(const std::string& devicePath) {
  std::string name = "trimwerk-";
  for (const char c : devicePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.';
    name += plain ? c : '_';
  }
  name += ".lock";
  return name;
}

std::filesystem::path deviceLockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
    struct stat info {};
    if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
      return runtime;
  }
  std::error_code ignored;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
  return temporary.empty() ? std::filesystem::path("/tmp") : temporary;
}

std::variant<DeviceLock, DeviceBusy> lockDevice(const std::string& devicePath,
                                                const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / deviceLockFileName(devicePath);
  // O_NOFOLLOW: in a shared temporary folder a planted link must not make us create or lock
  // another file. 0600: only this user's Trimwerk takes part.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0)
    return DeviceLock::none();
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0)
    return DeviceLockAccess::make(fd);
  const int error = errno;
  static_cast<void>(::close(fd));
  if (error == EWOULDBLOCK)
    return DeviceBusy{};
  return DeviceLock::none();
}

}  // namespace trimwerk::hid
