// A HidDevice whose answers a test writes byte by byte, for judging replies the simulated adapter
// would never send. It records each report written and each read's time-out in one trace.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/adapter_session.h"
#include "link/hid_transport.h"

namespace trimwerk::testing {

class ScriptedDevice : public HidDevice {
 public:
  std::vector<std::vector<std::uint8_t>> written;
  std::vector<std::chrono::milliseconds> readTimeouts;
  std::vector<std::string>* trace = nullptr;  // "write", "read", in order

  // The next reads' answers, front first. With none scripted the device echoes the flag byte of
  // the last report written, with status 0.
  std::deque<std::vector<std::uint8_t>> replies;
  bool writeFails = false;
  HidReadResult readOutcome = HidReadResult::Ok;
  std::uint32_t errorAfterFailure = 0;

  std::optional<HidAttributes> attributes() override { return HidAttributes{0x21B8, 1}; }
  std::optional<HidReportLengths> reportLengths() override { return HidReportLengths{60, 60}; }

  bool writeReport(std::span<const std::uint8_t> report) override {
    if (trace)
      trace->push_back("write");
    written.emplace_back(report.begin(), report.end());
    if (writeFails)
      lastError_ = errorAfterFailure;
    return !writeFails;
  }

  HidReadResult readReport(std::span<std::uint8_t> report,
                           std::chrono::milliseconds timeout) override {
    if (trace)
      trace->push_back("read");
    readTimeouts.push_back(timeout);
    if (readOutcome != HidReadResult::Ok) {
      lastError_ = errorAfterFailure;
      return readOutcome;
    }
    std::vector<std::uint8_t> reply;
    if (!replies.empty()) {
      reply = std::move(replies.front());
      replies.pop_front();
    } else {
      reply = {2, 0, 0, written.empty() ? std::uint8_t{0} : written.back().at(3)};
    }
    std::copy_n(reply.begin(), std::min(reply.size(), report.size()), report.begin());
    return HidReadResult::Ok;
  }

  std::uint32_t lastError() const override { return lastError_; }

 private:
  std::uint32_t lastError_ = 0;
};

// An open session on a scripted device with 60-byte reports; `device` points at it.
inline AdapterSession sessionOn(ScriptedDevice*& device, std::uint32_t reportLength = 60) {
  AdapterSession session;
  auto owned = std::make_unique<ScriptedDevice>();
  device = owned.get();
  session.deviceHandle = std::move(owned);
  session.devicePath = "/dev/hidraw0";
  session.outputReportLength = reportLength;
  session.inputReportLength = reportLength;
  return session;
}

}  // namespace trimwerk::testing
