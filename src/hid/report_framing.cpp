#include "hid/report_framing.h"

#include <algorithm>
#include <limits>

namespace trimwerk {

HidReadResult readFramedReport(std::span<std::uint8_t> report, bool deviceUsesReportIds,
                               const RawReportRead& rawRead) {
  if (report.size() < 2)
    return HidReadResult::Failed;
  const std::span<std::uint8_t> target = deviceUsesReportIds ? report : report.subspan(1);
  const int count = rawRead(target);
  if (count < 0)
    return HidReadResult::Failed;
  if (count == 0)
    return HidReadResult::TimedOut;
  if (!deviceUsesReportIds)
    report[0] = 0;
  return HidReadResult::Ok;
}

int hidapiTimeoutMilliseconds(std::chrono::milliseconds timeout) {
  constexpr auto kLongest = std::chrono::milliseconds{std::numeric_limits<int>::max()};
  return static_cast<int>(std::clamp(timeout, std::chrono::milliseconds{0}, kLongest).count());
}

}  // namespace trimwerk
