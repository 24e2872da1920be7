// The demonstration device as JSON: what the adapter reports, what the ESC holds, and its settings
// block as stored. The program writes this text, and takes back only what it could have written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sim/simulated_hid_transport.h"

namespace trimwerk::sim {

// A state is a few hundred bytes; a longer text is not one and is refused unread.
inline constexpr std::size_t kMaxDemoStateBytes = 64 * 1024;

// The device as pretty-printed JSON with the keys productId, bootloaderMode, escStatus,
// adapterVersion, escTypeCode, escBootloaderVersion, descriptorRevision, escFirmwareVersion and
// eeprom, in this order, and a trailing newline. `eeprom` holds blockLength bytes of the settings
// page (at most the page) in lower-case hexadecimal; adapterVersion is the version the adapter
// reports in its current mode.
std::string demoStateToJson(const SimulatedInterface& interface);

struct DemoStateResult {
  // The demonstration interface with the state applied; set exactly when `error` is empty.
  std::optional<SimulatedInterface> interface;
  // One line: the field and what is wrong with it ("escStatus: expected an integer from 0 to
  // 65535, found 70000"), or what is wrong with the text as a whole.
  std::string error;
};

// Reads a state that demoStateToJson could have written. Every field must be present and in range;
// eeprom must be hexadecimal (either case) for a whole 80- or 92-byte block whose blockLength
// matches. Keys it does not know are ignored, so older programs read newer files; a key given
// twice in one object is refused, as in a settings file. The fields the text does not hold
// (bootloader words, report lengths, the rest of the settings page) come from demoBaseAdapter();
// the page behind the block is erased, as after a block write.
DemoStateResult demoStateFromJson(std::string_view text);

}  // namespace trimwerk::sim
