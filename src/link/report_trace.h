// A HidTransport that passes everything through to another one and writes each report exchanged
// with a device to a text stream, one line each:
//   "<ms since start> OUT 01 1d 08 ..."   an output report as written
//   "<ms since start> IN 02 00 00 ..."    an input report as read
// A failed exchange gets a line of its own: "<ms> OUT failed <bytes>", "<ms> IN failed" or
// "<ms> IN timed out". Users send such a trace along when they report a problem with an adapter.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "link/hid_transport.h"

namespace trimwerk {

using TraceClock = std::function<std::chrono::milliseconds()>;

// The time since this call, for the trace lines.
TraceClock startTraceClock();

class ReportTraceTransport final : public HidTransport {
 public:
  // `inner` and `out` must outlive this transport and every device it opens.
  ReportTraceTransport(HidTransport& inner, std::ostream& out, TraceClock clock);

  std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
  std::unique_ptr<HidDevice> open(const std::string& path) override;
  std::unique_ptr<DeviceWatch> watchDevices(DeviceChangeSink sink) override;
  std::uint32_t lastError() const override;
  bool lastOpenDenied() const override;
  bool lastOpenBusy() const override;

 private:
  HidTransport& inner_;
  std::ostream& out_;
  TraceClock clock_;
};

}  // namespace trimwerk
