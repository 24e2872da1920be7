// The state the whole program works on: the one settings block, the one adapter session and the
// device-notification registration. main owns one; tests build as many as they like.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "link/adapter_session.h"
#include "link/hid_transport.h"
#include "params/esc_parameter_block.h"

namespace trimwerk {

struct ProgramState {
  EscParameterBlock block;
  AdapterSession session;
  std::unique_ptr<DeviceWatch> notificationHandle;  // null when not registered
  // The adapter the user was last told could not be opened (for lack of permission, or in use by
  // another Trimwerk), so that later arrivals of other devices do not tell it again; forgotten
  // when that adapter is unplugged.
  std::optional<std::string> unopenedAdapterTold;
};

}  // namespace trimwerk
