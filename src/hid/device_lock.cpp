/*
 * Takes the lock on the node through the settings file lock and turns a refusal into DeviceBusy
 * with the same error.
 */
#include "hid/device_lock.h"

namespace trimwerk::hid {

std::variant<DeviceLock, DeviceBusy> lockDeviceNode(const std::string& nodePath) {
  auto lock = settings::files::lockFile(nodePath, settings::files::LockTarget::ExistingFile);
  if (auto* refusal = std::get_if<settings::files::LockRefusal>(&lock))
    return DeviceBusy{refusal->error};
  return std::move(std::get<DeviceLock>(lock));
}

}  // namespace trimwerk::hid
