// libFuzzer target: any byte string as a report descriptor. The sanitizers catch a read past the
// input; the checks below catch lengths that an accepted descriptor can never give.
#include <cstddef>
#include <cstdint>
#include <span>

#include "hid/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const trimwerk::hid::ReportDescriptorResult result =
      trimwerk::hid::parseReportDescriptor(std::span<const std::uint8_t>(data, size));
  if (result.ok()) {
    const auto& lengths = result.lengths;
    // At least one report, and none above the 16-bit length the capabilities can hold.
    if (lengths.input == 0 && lengths.output == 0)
      __builtin_trap();
    if (lengths.input > 0xFFFF || lengths.output > 0xFFFF)
      __builtin_trap();
  }
  return 0;
}
