// The report lengths of a HID device, worked out from its report descriptor the way the Windows
// HID capabilities give them: for input and for output reports, the largest report in bytes plus
// one byte for the report ID, which is counted even when the device numbers no reports (the byte
// is then 0). A kind of report that the device does not have gives 0. The whole descriptor counts,
// as hidraw carries all of a device's top-level collections through one node (Windows would make
// one interface of each).
#pragma once

#include <cstdint>
#include <span>

#include "link/hid_transport.h"

namespace trimwerk::hid {

enum class ReportDescriptorError {
  None,
  Truncated,             // an item or its data runs past the end of the descriptor
  PopWithoutPush,        // a Pop with nothing pushed
  PushTooDeep,           // more nested Push items than kMaxPushDepth
  InvalidReportId,       // a Report ID of 0 or above 255
  ReportWithoutId,       // a report before the first Report ID, in a device that numbers reports
  UnbalancedCollection,  // an End Collection without Collection, or a collection left open
  ReportTooLong,         // a report longer than the 16-bit length the capabilities can hold
  NoReports,             // neither an input nor an output report
};

// Nesting depth of Push items that the parser accepts.
inline constexpr int kMaxPushDepth = 16;

struct ReportDescriptorResult {
  ReportDescriptorError error = ReportDescriptorError::None;
  link::HidReportLengths lengths;  // valid only when ok()
  bool usesReportIds = false;      // valid only when ok(): the descriptor has Report ID items

  bool ok() const { return error == ReportDescriptorError::None; }
};

// Parses a HID report descriptor. Reads only inside `descriptor`; any length and content is
// safe. Global items Report Size, Report Count and Report ID (with Push and Pop) and the main
// items Input, Output and Feature decide the lengths; local items and long items are skipped.
// A truncated or malformed descriptor, or one without input and output reports, gives an error.
ReportDescriptorResult parseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace trimwerk::hid
