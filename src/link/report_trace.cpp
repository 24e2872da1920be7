/*
 * Wraps a HidTransport so that each device it opens sends every write and read to a shared Output.
 * Output stamps each line with the trace clock and hands it to the sink. Enumeration, device
 * watching and the error queries go straight to the inner transport; only open() wraps its result.
 * Output is held by the transport and by every traced device, so it lives as long as the last of
 * them.
 */
#include "link/report_trace.h"

#include <algorithm>
#include <string>

#include "settings/number_text.h"

namespace trimwerk::link {
namespace {}  // namespace

struct ReportTraceTransport::Output {
  TraceSink sink;
  TraceClock clock;
  TraceStopped stopped;
  bool failed = false;

  // Once a line has failed, no later line is formatted or sent.
  void line(std::string_view what, std::span<const std::uint8_t> bytes) {
    if (failed)
      return;
    // A line reads like "1234 OUT 01 1d": the clock's milliseconds in decimal, the label, then the
    // bytes separated by spaces. A line without bytes ends at its label.
    std::string text = settings::decimalText(static_cast<std::int64_t>(clock().count()));
    text += ' ';
    text += what;
    if (!bytes.empty()) {
      text += ' ';
      text += settings::hexBytes(bytes, " ");
    }
    text += '\n';
    if (sink(text))
      return;
    // Later lines would leave gaps no reader could see; the trace ends at the last whole line.
    failed = true;
    // stopped runs only on the first failure, because failed keeps every later call out. It may be
    // empty.
    if (stopped)
      stopped();
  }
};

namespace {

using Output = ReportTraceTransport::Output;

class TracedDevice final : public HidDevice {
 public:
  TracedDevice(std::unique_ptr<HidDevice> inner, std::shared_ptr<Output> output)
      : inner_(std::move(inner)), writer_(std::move(output)) {}

  std::optional<HidAttributes> attributes() override { return inner_->attributes(); }
  std::optional<HidReportLengths> reportLengths() override { return inner_->reportLengths(); }

  bool writeReport(std::span<const std::uint8_t> report) override {
    const bool written = inner_->writeReport(report);
    // The line is written after the inner write and labelled by its result, so a failed write
    // still shows the bytes that were tried.
    writer_->line(written ? "OUT" : "OUT failed", report);
    return written;
  }

  HidRead readReport(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) override {
    const HidRead result = inner_->readReport(report, timeout);
    switch (result.result) {
      case HidReadResult::Ok:
        // Only the bytes that arrived are traced, capped at the buffer's size in case the inner
        // device reports a longer length.
        writer_->line("IN", report.first(std::min(result.length, report.size())));
        break;
      case HidReadResult::TimedOut:
        // A look for reports left waiting (zero time-out) that finds none is no event.
        if (timeout.count() > 0)
          writer_->line("IN timed out", {});
        break;
      case HidReadResult::Failed:
        writer_->line("IN failed", {});
        break;
    }
    return result;
  }

  std::uint32_t lastError() const override { return inner_->lastError(); }

 private:
  std::unique_ptr<HidDevice> inner_;
  std::shared_ptr<Output> writer_;
};

}  // namespace

TraceClock startTraceClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  };
}

ReportTraceTransport::ReportTraceTransport(HidTransport& inner, TraceSink sink, TraceClock clock,
                                           TraceStopped stopped)
    : inner_(inner),
      output_(std::make_shared<Output>(
          Output{std::move(sink), std::move(clock), std::move(stopped), false})) {}

ReportTraceTransport::ReportTraceTransport(HidTransport& inner, std::ostream& out, TraceClock clock,
                                           TraceStopped stopped)
    : ReportTraceTransport(
          inner,
          [&out](std::string_view line) {
            out << line;
            out.flush();  // a trace must survive a crash or a killed program
            // A stream left in a failed state makes the sink return false, which stops the trace.
            return static_cast<bool>(out);
          },
          std::move(clock), std::move(stopped)) {}

std::optional<std::vector<HidInterfaceInfo>> ReportTraceTransport::enumerate() {
  return inner_.enumerate();
}

std::unique_ptr<HidDevice> ReportTraceTransport::open(const std::string& path) {
  std::unique_ptr<HidDevice> device = inner_.open(path);
  // A failed open passes null through untraced. lastError and the open flags then come from the
  // inner transport unchanged.
  if (!device)
    return nullptr;
  return std::make_unique<TracedDevice>(std::move(device), output_);
}

std::unique_ptr<DeviceWatch> ReportTraceTransport::watchDevices(DeviceChangeSink sink) {
  return inner_.watchDevices(std::move(sink));
}

std::uint32_t ReportTraceTransport::lastError() const {
  return inner_.lastError();
}

bool ReportTraceTransport::lastOpenDenied() const {
  return inner_.lastOpenDenied();
}

bool ReportTraceTransport::lastOpenBusy() const {
  return inner_.lastOpenBusy();
}

}  // namespace trimwerk::link
