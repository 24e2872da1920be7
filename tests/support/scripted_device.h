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

class ScriptedDevice : public link::HidDevice {
 public:
  std::vector<std::vector<std::uint8_t>> written;
  // The time-outs of the reads that waited for an answer; looks at what waits (zero time-out) are
  // counted in `looks`.
  std::vector<std::chrono::milliseconds> readTimeouts;
  int looks = 0;
  std::vector<std::string>* trace = nullptr;  // "look", "write", "read", in order

  // The answers to the next writes, front first: each write that is taken puts the next one into
  // `waiting`. With none scripted the device answers with the flag byte of the report written,
  // status 0, as a full 60-byte report.
  std::deque<std::vector<std::uint8_t>> replies;
  // Input reports that have arrived and not been read yet, front first. A test may put reports
  // here that answer no command.
  std::deque<std::vector<std::uint8_t>> waiting;
  bool writeFails = false;
  link::HidReadResult readOutcome =
      link::HidReadResult::Ok;  // a failure here strikes the reads that wait
  std::uint32_t errorAfterFailure = 0;

  std::optional<link::HidAttributes> attributes() override {
    return link::HidAttributes{0x21B8, 1};
  }
  std::optional<link::HidReportLengths> reportLengths() override {
    return link::HidReportLengths{60, 60};
  }

  bool writeReport(std::span<const std::uint8_t> report) override {
    if (trace)
      trace->push_back("write");
    written.emplace_back(report.begin(), report.end());
    if (writeFails) {
      lastError_ = errorAfterFailure;
      return false;
    }
    if (!replies.empty()) {
      waiting.push_back(std::move(replies.front()));
      replies.pop_front();
    } else {
      std::vector<std::uint8_t> echo(60, 0);
      echo[0] = 2;
      echo[3] = report.size() > 3 ? report[3] : 0;
      waiting.push_back(std::move(echo));
    }
    return true;
  }

  link::HidRead readReport(std::span<std::uint8_t> report,
                           std::chrono::milliseconds timeout) override {
    const bool look = timeout.count() == 0;
    if (trace)
      trace->push_back(look ? "look" : "read");
    if (look)
      ++looks;
    else
      readTimeouts.push_back(timeout);
    if (!look && readOutcome != link::HidReadResult::Ok) {
      lastError_ = errorAfterFailure;
      return {readOutcome, 0};
    }
    if (waiting.empty())
      return {link::HidReadResult::TimedOut, 0};
    const std::vector<std::uint8_t> reply = std::move(waiting.front());
    waiting.pop_front();
    const std::size_t n = std::min(reply.size(), report.size());
    std::copy_n(reply.begin(), n, report.begin());
    return {link::HidReadResult::Ok, n};
  }

  std::uint32_t lastError() const override { return lastError_; }

 private:
  std::uint32_t lastError_ = 0;
};

// An open session on a scripted device with 60-byte reports; `device` points at it.
inline link::AdapterSession sessionOn(ScriptedDevice*& device, std::uint32_t reportLength = 60) {
  link::AdapterSession session;
  auto owned = std::make_unique<ScriptedDevice>();
  device = owned.get();
  session.deviceHandle = std::move(owned);
  session.devicePath = "/dev/hidraw0";
  session.outputReportLength = reportLength;
  session.inputReportLength = reportLength;
  return session;
}

}  // namespace trimwerk::testing
