// libFuzzer target: any text as a --demo-state file's contents. The sanitizers catch a read past
// the input; the checks below catch a state that is taken but could not be written back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/demo_state_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const trimwerk::sim::DemoStateResult state = trimwerk::sim::demoStateFromJson(text);
  // Either a device or the reason, never both or neither.
  if (state.interface.has_value() == !state.error.empty())
    __builtin_trap();
  if (state.interface) {
    // A state that is taken is written back as a file that is taken again, unchanged.
    const std::string written = trimwerk::sim::demoStateToJson(*state.interface);
    const trimwerk::sim::DemoStateResult again = trimwerk::sim::demoStateFromJson(written);
    if (!again.interface || trimwerk::sim::demoStateToJson(*again.interface) != written)
      __builtin_trap();
  }
  return 0;
}
