// One program per adapter: an exclusive lock (flock) on a file named after the device path, taken
// when the adapter is opened and held for as long as it stays open. A second Trimwerk finds the
// adapter busy instead of reading the first one's answers (hidraw hands every input report to
// every reader of the node).
#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace trimwerk::hid {

class DeviceLock {
 public:
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();  // releases the lock

  // A lock that holds nothing: where no lock file can be made, the adapter is used unguarded
  // rather than not at all.
  static DeviceLock none() { return DeviceLock(-1); }
  bool held() const { return fd_ >= 0; }

 private:
  friend struct DeviceLockAccess;
  explicit DeviceLock(int fd) : fd_(fd) {}
  int fd_;
};

// Another Trimwerk holds the lock of this device.
struct DeviceBusy {};

// Takes the lock of `devicePath` in `folder` without waiting. DeviceBusy when another open file
// holds it; DeviceLock::none() when the lock file cannot be made or locked for another reason.
std::variant<DeviceLock, DeviceBusy> lockDevice(const std::string& devicePath,
                                                const std::filesystem::path& folder);

// The lock file's name for a device path: "trimwerk-" and the path with '/' as '_' (and any byte
// outside letters, digits, '-', '.' and '_' as '_'), then ".lock".
std::string deviceLockFileName(const std::string& devicePath);

// Where the locks live: $XDG_RUNTIME_DIR (private to the user, emptied at log-out) when it names
// a folder, else the system's temporary folder.
std::filesystem::path deviceLockFolder();

}  // namespace trimwerk::hid
