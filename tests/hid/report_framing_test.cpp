/*
 * Tests readFramedReport. It reads one report through a supplied raw read into a caller's buffer
 * whose first byte holds the report ID. A numbered report is read straight into the buffer. For an
 * unnumbered one, a 0 goes in front and the raw read gets the rest of the buffer. FakeRawRead
 * stands in for the raw read and records the size it was offered. The file also checks how
 * hidapiTimeoutMilliseconds clamps a duration to hidapi's int milliseconds.
 */
#include "hid/report_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "support/hex.h"

namespace trimwerk::hid {
namespace {

using testing::bytesFromHex;
using testing::hexFromBytes;

// A raw read that hands over `sent` (as hidraw does: at most the buffer's size) and records the
// buffer size it was offered.
struct FakeRawRead {
  std::vector<std::uint8_t> sent;
  int result = 0;  // used when nothing is sent: 0 time-out, -1 failure
  // Size of the last buffer handed to the raw read, which shows how much of the report buffer the
  // framing passed on.
  std::size_t offered = 0;

  RawReportRead function() {
    return [this](std::span<std::uint8_t> buffer) {
      offered = buffer.size();
      if (sent.empty())
        return result;
      const std::size_t count = std::min(buffer.size(), sent.size());
      std::copy_n(sent.begin(), count, buffer.begin());
      return static_cast<int>(count);
    };
  }
};

TEST(ReportFraming, NumberedReportArrivesAsSent) {
  FakeRawRead raw{bytesFromHex("02 00 00 05 07")};
  std::array<std::uint8_t, 8> report{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

  const link::HidRead read = readFramedReport(report, true, raw.function());
  EXPECT_EQ(read.result, link::HidReadResult::Ok);
  EXPECT_EQ(read.length, 5u);  // a short report is told as short

  // For a numbered report, the raw read is offered the whole buffer.
  EXPECT_EQ(raw.offered, 8u);
  EXPECT_EQ(hexFromBytes(report), "02 00 00 05 07 aa aa aa");
}

TEST(ReportFraming, UnnumberedReportGetsReportIdZeroInFront) {
  FakeRawRead raw{bytesFromHex("11 22 33")};
  std::array<std::uint8_t, 6> report{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

  const link::HidRead read = readFramedReport(report, false, raw.function());
  EXPECT_EQ(read.result, link::HidReadResult::Ok);
  EXPECT_EQ(read.length, 4u);  // the three bytes sent behind the 0 put in front

  // One byte less than the 6-byte buffer, because the first byte is kept for the 0.
  EXPECT_EQ(raw.offered, 5u);
  EXPECT_EQ(hexFromBytes(report), "00 11 22 33 aa aa");
}

TEST(ReportFraming, TimeOutAndFailureLeaveTheBufferAlone) {
  for (const bool numbered : {true, false}) {
    for (const auto& [raw, expected] : {std::pair{0, link::HidReadResult::TimedOut},
                                        std::pair{-1, link::HidReadResult::Failed}}) {
      FakeRawRead read{{}, raw};
      std::array<std::uint8_t, 4> report{0xAA, 0xAA, 0xAA, 0xAA};
      EXPECT_EQ(readFramedReport(report, numbered, read.function()).result, expected);
      // On time-out or failure nothing is written, not even the leading 0 of an unnumbered report.
      EXPECT_EQ(hexFromBytes(report), "aa aa aa aa");
    }
  }
}

TEST(ReportFraming, BufferWithoutRoomForIdAndDataIsNotRead) {
  FakeRawRead raw{bytesFromHex("11")};
  std::array<std::uint8_t, 1> report{0xAA};

  EXPECT_EQ(readFramedReport(report, false, raw.function()).result, link::HidReadResult::Failed);
  EXPECT_EQ(readFramedReport(std::span<std::uint8_t>{}, true, raw.function()).result,
            link::HidReadResult::Failed);
  // Neither call reached the raw read.
  EXPECT_EQ(raw.offered, 0u);
  EXPECT_EQ(report[0], 0xAA);
}

TEST(ReportFraming, TimeoutIsClampedToWhatHidapiTakes) {
  using std::chrono::milliseconds;
  EXPECT_EQ(hidapiTimeoutMilliseconds(milliseconds{250}), 250);
  EXPECT_EQ(hidapiTimeoutMilliseconds(milliseconds{-5}), 0);
  // Negative durations clamp to 0, and durations beyond int range clamp to INT_MAX.
  EXPECT_EQ(hidapiTimeoutMilliseconds(milliseconds::max()), INT_MAX);
}

}  // namespace
}  // namespace trimwerk::hid
