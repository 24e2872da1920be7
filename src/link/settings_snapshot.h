// A settings file's records of the connected ESC and adapter, taken from the session.
#pragma once

#include <chrono>

#include "link/adapter_session.h"
#include "params/esc_parameter_block.h"
#include "settings/settings_file.h"

namespace trimwerk::link {

// `block` with what the session knows of the ESC and the adapter, stamped with `savedAt` (UTC).
settings::SettingsFile settingsSnapshot(const AdapterSession& session,
                                        const params::EscParameterBlock& block,
                                        std::chrono::system_clock::time_point savedAt);

// "WAVEPUCK" for product 1, "TUNE-CUBE" otherwise, as the window names the adapter.
const char* adapterProductName(std::uint16_t productId);

}  // namespace trimwerk::link
