/*
 * Tests ReportTraceTransport, which wraps another HidTransport and writes one text line for each
 * report sent or read on the devices it opens. Each line is stamped by a clock the caller
 * supplies. A scripted device and a one-device transport make every byte and result predictable.
 * The tests check the line format for data, timeouts and failures, and that calls the trace does
 * not record reach the wrapped transport unchanged. They also check that a sink which refuses a
 * line stops the trace for good.
 */
#include "link/report_trace.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

namespace trimwerk::link {
namespace {

// A device that answers from a script: each read takes the next result in turn.
class ScriptedDevice final : public HidDevice {
 public:
  // The script is taken by value, so each open of the transport replays the whole list of results
  // from its start.
  explicit ScriptedDevice(std::deque<HidReadResult> reads, bool writable)
      : reads_(std::move(reads)), writable_(writable) {}
  std::optional<HidAttributes> attributes() override { return HidAttributes{0x21B8, 1}; }
  std::optional<HidReportLengths> reportLengths() override { return HidReportLengths{5, 5}; }
  bool writeReport(std::span<const std::uint8_t>) override { return writable_; }
  // Each call uses up one scripted result. An Ok read fills the report with 0xA0 plus the index,
  // so a 5-byte reply traces as a0 a1 a2 a3 a4. Any other result returns no bytes.
  HidRead readReport(std::span<std::uint8_t> report, std::chrono::milliseconds) override {
    const HidReadResult result = reads_.front();
    reads_.pop_front();
    if (result != HidReadResult::Ok)
      return {result, 0};
    for (std::size_t i = 0; i < report.size(); ++i)
      report[i] = static_cast<std::uint8_t>(0xA0 + i);
    return {result, report.size()};
  }
  std::uint32_t lastError() const override { return 0; }

 private:
  std::deque<HidReadResult> reads_;
  bool writable_;
};

// Only "/dev/hidraw3" opens. The fixed error code 2 and the denied-open flag are values the tests
// can recognise when they reach the caller through the trace.
class OneDeviceTransport final : public HidTransport {
 public:
  std::deque<HidReadResult> reads;
  bool writable = true;
  std::optional<std::vector<HidInterfaceInfo>> enumerate() override {
    return std::vector<HidInterfaceInfo>{{"/dev/hidraw3", HidAttributes{0x21B8, 1}}};
  }
  std::unique_ptr<HidDevice> open(const std::string& path) override {
    if (path != "/dev/hidraw3")
      return nullptr;
    return std::make_unique<ScriptedDevice>(reads, writable);
  }
  std::unique_ptr<DeviceWatch> watchDevices(DeviceChangeSink) override { return nullptr; }
  std::uint32_t lastError() const override { return 2; }
  bool lastOpenDenied() const override { return true; }
};

struct TraceFixture : ::testing::Test {
  OneDeviceTransport inner;
  std::ostringstream out;
  long long now = 0;
  // The clock reads `now`, so a test sets `now` before each call to choose the timestamp of the
  // line that call writes.
  ReportTraceTransport traced{inner, out, [this] { return std::chrono::milliseconds{now}; }};
};

TEST_F(TraceFixture, WritesOneLinePerReportWithTimeDirectionAndBytes) {
  inner.reads = {HidReadResult::Ok, HidReadResult::TimedOut, HidReadResult::Failed};
  auto device = traced.open("/dev/hidraw3");
  ASSERT_NE(device, nullptr);

  const std::uint8_t command[] = {0x01, 0x1D, 0x08, 0x00, 0xE0};
  std::uint8_t reply[5] = {0x02};
  // Lines give the time in milliseconds, the direction, then the bytes in lower-case hex. The read
  // line shows the device's bytes, not the 0x02 the buffer held before.
  now = 7;
  EXPECT_TRUE(device->writeReport(command));
  now = 12;
  EXPECT_EQ(device->readReport(reply, std::chrono::milliseconds{5000}).result, HidReadResult::Ok);
  // Both later reads carry 5012 because the clock is not moved between them. A read with no data
  // writes "timed out" or "failed" in place of bytes.
  now = 5012;
  EXPECT_EQ(device->readReport(reply, std::chrono::milliseconds{5000}).result,
            HidReadResult::TimedOut);
  EXPECT_EQ(device->readReport(reply, std::chrono::milliseconds{5000}).result,
            HidReadResult::Failed);

  EXPECT_EQ(out.str(),
            "7 OUT 01 1d 08 00 e0\n"
            "12 IN a0 a1 a2 a3 a4\n"
            "5012 IN timed out\n"
            "5012 IN failed\n");
}

// With `now` left at 0, the refused write is stamped 0. It is marked "failed" ahead of its bytes,
// and the false result still reaches the caller.
TEST_F(TraceFixture, MarksAFailedWriteAndPassesEverythingElseThrough) {
  inner.writable = false;
  auto device = traced.open("/dev/hidraw3");
  ASSERT_NE(device, nullptr);
  const std::uint8_t command[] = {0x01, 0x08};
  EXPECT_FALSE(device->writeReport(command));
  EXPECT_EQ(out.str(), "0 OUT failed 01 08\n");

  EXPECT_EQ(traced.open("/dev/hidraw9"), nullptr);
  EXPECT_EQ(traced.lastError(), 2u);
  EXPECT_TRUE(traced.lastOpenDenied());
  ASSERT_TRUE(traced.enumerate().has_value());
  EXPECT_EQ(traced.enumerate()->at(0).path, "/dev/hidraw3");
  EXPECT_EQ(device->attributes()->productId, 1);
}

// This constructor takes a line sink that returns false when it cannot keep a line, plus a
// callback run when the trace stops.
TEST(ReportTrace, AFailedLineStopsTheTraceAndIsToldOnce) {
  OneDeviceTransport inner;
  inner.reads = {HidReadResult::Ok, HidReadResult::Ok};
  std::vector<std::string> lines;
  int acceptLines = 1;  // the disk fills after the first line
  int stops = 0;
  ReportTraceTransport traced(
      inner,
      [&](std::string_view line) {
        // Post-decrement: the first line sees 1 and is kept, the second sees 0 and is refused.
        if (acceptLines-- <= 0)
          return false;
        lines.emplace_back(line);
        return true;
      },
      [] { return std::chrono::milliseconds{3}; }, [&] { ++stops; });
  auto device = traced.open("/dev/hidraw3");
  ASSERT_NE(device, nullptr);
  const std::uint8_t command[] = {0x01, 0x08};
  std::uint8_t reply[5] = {0x02};
  EXPECT_TRUE(device->writeReport(command));
  EXPECT_EQ(device->readReport(reply, std::chrono::milliseconds{5000}).result, HidReadResult::Ok);
  EXPECT_EQ(stops, 1);
  acceptLines = 10;  // room again: the trace stays stopped, with no gap in what it holds
  EXPECT_TRUE(device->writeReport(command));
  EXPECT_EQ(device->readReport(reply, std::chrono::milliseconds{5000}).result, HidReadResult::Ok);
  EXPECT_EQ(stops, 1);
  // Only the first line arrived. The refused read line and every line after it never reach the
  // sink, even once it would accept them again.
  EXPECT_EQ(lines, (std::vector<std::string>{"3 OUT 01 08\n"}));
  // The traffic itself is untouched.
  EXPECT_EQ(reply[0], 0xA0);
}

}  // namespace
}  // namespace trimwerk::link
