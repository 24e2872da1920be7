// The ready-made devices of the demonstration mode: a WAVEPUCK with an ORCA, a TALON (standard
// and extended block), a VESTA Zev, an adapter without a ready ESC and one in bootloader mode.
// Each is a plain SimulatedAdapter that the demonstration puts behind a simulated HID interface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/simulated_adapter.h"
#include "sim/simulated_hid_transport.h"

namespace trimwerk::sim {

// The demonstration adapter is a WAVEPUCK unless a state file says otherwise.
inline constexpr std::uint16_t kDemoProductId = link::kProductWavepuck;

// The names `--demo` accepts, in the order --help lists them. The views point to static text.
std::span<const std::string_view> demoPresetNames();

// One line for --help ("TALON 160, 80-byte block"); empty for an unknown name.
std::string_view demoPresetSummary(std::string_view name);

// The adapter of the preset with this exact (lower-case) name; nullopt for an unknown name.
std::optional<SimulatedAdapter> demoPreset(std::string_view name);

// What every preset and every state file starts from: the sample adapter with its settings page
// erased. A state file fills in the rest; the fields it does not hold keep these values.
SimulatedAdapter demoBaseAdapter();

// Sets the adapter's firmware version where both modes report it: GetAdapterInfo in normal mode,
// the second flash information word in bootloader mode.
void setAdapterFirmwareVersion(SimulatedAdapter& adapter, std::uint32_t version);

// The firmware version the adapter reports in its current mode (what the window shows).
std::uint32_t adapterFirmwareVersion(const SimulatedAdapter& adapter);

// The path of the demonstration adapter: "demo:wavepuck" for product 1, "demo:tune-cube" for any
// other. No device node is named like this, so a trace or a message never passes it off as one.
std::string demoDevicePath(std::uint16_t productId);

// A HID interface (vendor 0x21B8, `productId`, demonstration path) with `adapter` behind it.
SimulatedInterface demoInterface(SimulatedAdapter adapter,
                                 std::uint16_t productId = kDemoProductId);

// The preset's adapter behind the demonstration WAVEPUCK interface; nullopt for an unknown name.
std::optional<SimulatedInterface> demoPresetInterface(std::string_view name);

}  // namespace trimwerk::sim
