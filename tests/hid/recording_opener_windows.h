// The system's device opener with every call written down, for tests of the Windows transport
// that check how (and whether) it opens devices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hid/system_hid_transport_windows.h"

namespace trimwerk::hid {

struct OpenCall {
  std::wstring path;
  std::uint32_t access;
  std::uint32_t flags;
};

struct RecordingOpener {
  std::shared_ptr<std::vector<OpenCall>> calls = std::make_shared<std::vector<OpenCall>>();

  DeviceOpener opener() const {
    return [calls = calls, system = systemDeviceOpener()](
               const std::wstring& path, std::uint32_t access, std::uint32_t flags) {
      calls->push_back({path, access, flags});
      return system(path, access, flags);
    };
  }
  std::vector<OpenCall> forUse() const {
    std::vector<OpenCall> found;
    for (const OpenCall& call : *calls) {
      if (call.access != 0)
        found.push_back(call);
    }
    return found;
  }
};

}  // namespace trimwerk::hid
