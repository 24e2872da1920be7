// The state the whole program works on: the one settings block, the one adapter session and the
// device-notification registration. main owns one; tests build as many as they like.
#pragma once

#include <memory>

#include "link/adapter_session.h"
#include "link/hid_transport.h"
#include "params/esc_parameter_block.h"

namespace trimwerk {

struct ProgramState {
  EscParameterBlock block;
  AdapterSession session;
  std::unique_ptr<DeviceWatch> notificationHandle;  // null when not registered
};

}  // namespace trimwerk
