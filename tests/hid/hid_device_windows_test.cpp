// The reports of the Windows transport, over a message-mode named pipe in place of a device: the
// transport opens whatever its opener hands it, and a pipe carries one message per write as a HID
// device carries one report, with the same overlapped reads, writes and cancellation.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hid/system_hid_transport_windows.h"

namespace trimwerk::hid {
namespace {

using std::chrono::milliseconds;

// The Win32 error numbers the transport is expected to leave in lastError: one for a refused
// parameter, one for a timed-out wait.
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorTimeout = 1460;

class PipeDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted across the process so that, together with the process id, each test in a run gets a
    // pipe name of its own.
    static int count = 0;
    name_ = L"\\\\.\\pipe\\trimwerk-hid-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++count);
    // A single instance of message type, read in message mode, so each WriteFile on either end
    // arrives as one whole message, as a report does; buffers are 4096 bytes each way.
    server_ = CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_DUPLEX,
                               PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096,
                               4096, 0, nullptr);
    ASSERT_NE(server_, INVALID_HANDLE_VALUE) << GetLastError();
    // The opener ignores the path it is given and opens the client end of this fixture's pipe with
    // whatever access and flags the transport asks for, so the transport's own overlapped setup
    // runs unchanged.
    transport_ = std::make_unique<WindowsHidTransport>(
        [name = name_](const std::wstring&, std::uint32_t access, std::uint32_t flags) -> void* {
          HANDLE pipe = CreateFileW(name.c_str(), access, 0, nullptr, OPEN_EXISTING, flags,
                                    nullptr);
          // A client end opens in byte read mode; switching it to message mode makes each read
          // return at most one message, as a device read returns one report.
          DWORD mode = PIPE_READMODE_MESSAGE;
          if (pipe != INVALID_HANDLE_VALUE)
            SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
          return pipe;
        });
    // A path of its own per test: the adapter claim is taken for it.
    const std::string path(name_.begin(), name_.end());
    device_ = transport_->open(path);
    ASSERT_NE(device_, nullptr) << transport_->lastError();
    // open has already connected a client, so this blocking connect fails with
    // ERROR_PIPE_CONNECTED, which here means success; called before open, it would wait for a
    // client that this thread has yet to create.
    if (!ConnectNamedPipe(server_, nullptr)) {
      ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_CONNECTED));
    }
  }
  void TearDown() override {
    // The device, which holds the pipe's client end, is closed before the server end.
    device_.reset();
    if (server_ != INVALID_HANDLE_VALUE)
      CloseHandle(server_);
  }

  // Plays the device: one blocking write on the server end becomes one message, which the
  // transport reads as one report.
  void deviceSends(const std::vector<std::uint8_t>& report) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(server_, report.data(), static_cast<DWORD>(report.size()), &written,
                          nullptr));
  }
  // Reads one message the transport wrote, up to 256 bytes, and trims the buffer to its length; a
  // failed read gives an empty vector, which fails any comparison with a report.
  std::vector<std::uint8_t> deviceReceives() {
    std::vector<std::uint8_t> buffer(256);
    DWORD count = 0;
    if (!ReadFile(server_, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr))
      return {};
    buffer.resize(count);
    return buffer;
  }

  std::wstring name_;
  HANDLE server_ = INVALID_HANDLE_VALUE;
  std::unique_ptr<WindowsHidTransport> transport_;
  std::unique_ptr<link::HidDevice> device_;
};

TEST_F(PipeDevice, AWrittenReportGoesOutWhole) {
  const std::vector<std::uint8_t> report{0x01, 0x30, 0x00, 0x01, 0xAA};
  ASSERT_TRUE(device_->writeReport(report)) << device_->lastError();
  EXPECT_EQ(deviceReceives(), report);
}

TEST_F(PipeDevice, AnEmptyReportIsRefused) {
  EXPECT_FALSE(device_->writeReport({}));
  EXPECT_EQ(device_->lastError(), kErrorInvalidParameter);
}

TEST_F(PipeDevice, AReportThatArrivedIsReadWithItsLengthAndNothingBeyond) {
  deviceSends({0x02, 0x30, 0x00, 0x01});
  std::array<std::uint8_t, 8> report;
  // The buffer is filled with 0xEE so that any byte the read left unwritten shows up in the
  // comparison below.
  report.fill(0xEE);

  const link::HidRead read = device_->readReport(report, milliseconds{1000});

  ASSERT_EQ(read.result, link::HidReadResult::Ok);
  EXPECT_EQ(read.length, 4u);
  // The 4 bytes sent, followed by the 4 fill bytes the read left alone.
  EXPECT_EQ(report, (std::array<std::uint8_t, 8>{0x02, 0x30, 0x00, 0x01, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(PipeDevice, ATimedOutReadIsCancelledAndTheNextReportIsNotLost) {
  std::array<std::uint8_t, 8> report{};
  const auto start = std::chrono::steady_clock::now();
  const link::HidRead timedOut = device_->readReport(report, milliseconds{100});
  const auto waited = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(timedOut.result, link::HidReadResult::TimedOut);
  EXPECT_EQ(device_->lastError(), kErrorTimeout);
  // The read asked for 100 ms; the lower bound leaves some timer slack, and the upper bound only
  // catches a wait that did not end at its timeout.
  EXPECT_GE(waited, milliseconds{90});
  EXPECT_LT(waited, milliseconds{3000});

  // A read left pending would take this report into the buffer of the one that timed out.
  deviceSends({0x02, 0x42});
  const link::HidRead next = device_->readReport(report, milliseconds{1000});
  ASSERT_EQ(next.result, link::HidReadResult::Ok);
  EXPECT_EQ(next.length, 2u);
  EXPECT_EQ(report[1], 0x42);
}

TEST_F(PipeDevice, ALookWithoutWaitingTakesOnlyWhatWaits) {
  std::array<std::uint8_t, 8> report{};
  // A timeout of 0 only looks for a waiting report; with nothing sent, the result is TimedOut.
  EXPECT_EQ(device_->readReport(report, milliseconds{0}).result, link::HidReadResult::TimedOut);
  EXPECT_EQ(device_->lastError(), 0u) << "finding nothing is no error";

  deviceSends({0x02, 0x07});
  // The report may take a moment to reach the pipe's client end.
  link::HidRead read;
  // Up to 50 looks, 10 ms apart, which gives the report about half a second to arrive.
  for (int i = 0; i < 50 && read.result != link::HidReadResult::Ok; ++i) {
    read = device_->readReport(report, milliseconds{0});
    if (read.result != link::HidReadResult::Ok)
      Sleep(10);
  }
  ASSERT_EQ(read.result, link::HidReadResult::Ok);
  EXPECT_EQ(report[1], 0x07);
}

TEST_F(PipeDevice, AReadIntoNoRoomForAReportIsRefused) {
  std::array<std::uint8_t, 1> report{};
  // Even with a timeout of 0, the one-byte buffer gives Failed with the invalid-parameter code
  // rather than TimedOut.
  EXPECT_EQ(device_->readReport(report, milliseconds{0}).result, link::HidReadResult::Failed);
  EXPECT_EQ(device_->lastError(), kErrorInvalidParameter);
}

TEST_F(PipeDevice, AGoneDeviceFailsTheRead) {
  // Closing the server end breaks the pipe, which the client end sees the way it would see a
  // device that has gone.
  CloseHandle(server_);
  // Cleared so that TearDown does not close the same handle a second time.
  server_ = INVALID_HANDLE_VALUE;
  std::array<std::uint8_t, 8> report{};
  EXPECT_EQ(device_->readReport(report, milliseconds{1000}).result, link::HidReadResult::Failed);
  EXPECT_NE(device_->lastError(), 0u);
}

TEST_F(PipeDevice, WhatIsNoHidDeviceTellsNoIdsAndNoLengths) {
  // A pipe has neither HID attributes nor a report descriptor, so both queries come back empty
  // even though the open succeeded.
  EXPECT_FALSE(device_->attributes().has_value());
  EXPECT_FALSE(device_->reportLengths().has_value());
}

}  // namespace
}  // namespace trimwerk::hid
