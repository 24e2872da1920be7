// One program per adapter: an exclusive lock (flock) on the adapter's hidraw node itself, taken
// when the adapter is opened and held for as long as it stays open. Every Trimwerk that opens the
// adapter opens that same node, whoever runs it (another user, sudo, a session over SSH), so a
// second one finds the adapter busy instead of reading the first one's answers (hidraw hands every
// input report to every reader of the node). Where no lock can be had the adapter is not used:
// an unguarded adapter could answer two programs at once.
#pragma once

#include <string>
#include <variant>

#include "settings/file_system.h"

namespace trimwerk::hid {

using DeviceLock = settings::files::FileLock;

// The node's lock could not be had: another program holds it (`error` EWOULDBLOCK), or the node
// could not be locked at all (`error` the system's reason).
struct DeviceBusy {
  int error = 0;
};

// Takes the lock of the device node at `nodePath` without waiting. Tests give a plain file.
std::variant<DeviceLock, DeviceBusy> lockDeviceNode(const std::string& nodePath);

}  // namespace trimwerk::hid
