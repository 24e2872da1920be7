// A HidTransport that passes everything through to another one and writes each report exchanged
// with a device to a text stream, one line each:
//   "<ms since start> OUT 01 1d 08 ..."   an output report as written
//   "<ms since start> IN 02 00 00 ..."    an input report as read
// A failed exchange gets a line of its own: "<ms> OUT failed <bytes>", "<ms> IN failed" or
// "<ms> IN timed out". Users send such a trace along when they report a problem with an adapter.
// A trace whose line cannot be written (a full disk) stops there: nothing more is written, and the
// program is told once; the traffic itself goes on untouched.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "link/hid_transport.h"

namespace trimwerk::link {

using TraceClock = std::function<std::chrono::milliseconds()>;

// Writes one whole line of the trace; false when it could not be written.
using TraceSink = std::function<bool(std::string_view line)>;

// Called once, when the first line could not be written and the trace stops.
using TraceStopped = std::function<void()>;

// The time since this call, for the trace lines.
TraceClock startTraceClock();

class ReportTraceTransport final : public HidTransport {
 public:
  // `inner` must outlive this transport and every device it opens.
  ReportTraceTransport(HidTransport& inner, TraceSink sink, TraceClock clock,
                       TraceStopped stopped = {});
  // Into a stream, which must outlive this transport and every device it opens.
  ReportTraceTransport(HidTransport& inner, std::ostream& out, TraceClock clock,
                       TraceStopped stopped = {});

  std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
  std::unique_ptr<HidDevice> open(const std::string& path) override;
  std::unique_ptr<DeviceWatch> watchDevices(DeviceChangeSink sink) override;
  std::uint32_t lastError() const override;
  bool lastOpenDenied() const override;
  bool lastOpenBusy() const override;

  struct Output;  // shared with the devices opened through this transport

 private:
  HidTransport& inner_;
  std::shared_ptr<Output> output_;
};

}  // namespace trimwerk::link
