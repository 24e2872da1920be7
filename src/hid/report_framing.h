// How one input report read by hidapi reaches the link. The hidraw driver hands a report over as
// the device sent it: report ID first when the device numbers its reports, no ID byte at all when
// it does not. The link expects the report ID in byte 0 either way, as Windows gives it (0 for an
// unnumbered report), so an unnumbered report is read in behind a 0 byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "link/hid_transport.h"

namespace trimwerk::hid {

// One raw read with hid_read_timeout's results: the number of bytes read, 0 when the time ran
// out, -1 on failure.
using RawReportRead = std::function<int(std::span<std::uint8_t> buffer)>;

// Reads one input report into `report` with the report ID in byte 0. Ok when bytes arrived, with
// their count (the 0 put in front of an unnumbered report included), TimedOut on 0, Failed on -1
// or when `report` has no room for the ID byte and one data byte. Bytes the device did not send,
// and byte 0 unless the read succeeded, are left as they were.
link::HidRead readFramedReport(std::span<std::uint8_t> report, bool deviceUsesReportIds,
                               const RawReportRead& rawRead);

// hidapi's time-out argument for `timeout`: milliseconds clamped to 0 .. INT_MAX, so a negative
// time-out polls once and a very long one waits as long as hidapi can.
int hidapiTimeoutMilliseconds(std::chrono::milliseconds timeout);

}  // namespace trimwerk::hid
