/*
 * Puts one raw hidapi read into the link's framing, and turns a time-out into hidapi's int
 * argument.
 */
#include "hid/report_framing.h"

#include <algorithm>
#include <limits>

namespace trimwerk::hid {

link::HidRead readFramedReport(std::span<std::uint8_t> report, bool deviceUsesReportIds,
                               const RawReportRead& rawRead) {
  if (report.size() < 2)
    return {link::HidReadResult::Failed, 0};
  // For an unnumbered report the read lands one byte in, leaving byte 0 free for the 0 ID.
  const std::span<std::uint8_t> target = deviceUsesReportIds ? report : report.subspan(1);
  const int count = rawRead(target);
  if (count < 0)
    return {link::HidReadResult::Failed, 0};
  if (count == 0)
    return {link::HidReadResult::TimedOut, 0};
  // hidraw never hands over more than asked for; the count is bounded all the same.
  std::size_t length = std::min(static_cast<std::size_t>(count), target.size());
  if (!deviceUsesReportIds) {
    report[0] = 0;
    // The added byte counts: 8 bytes read for an unnumbered report give a length of 9.
    ++length;
  }
  return {link::HidReadResult::Ok, length};
}

int hidapiTimeoutMilliseconds(std::chrono::milliseconds timeout) {
  constexpr auto kLongest = std::chrono::milliseconds{std::numeric_limits<int>::max()};
  return static_cast<int>(std::clamp(timeout, std::chrono::milliseconds{0}, kLongest).count());
}

}  // namespace trimwerk::hid
