/*
 * Tests the simulated HID transport. Interfaces are plugged into it, then enumerated, opened and
 * driven with 60-byte reports. Per-interface settings such as open behaviour, readable flags and
 * faults decide how opening, writing and reading fail, and with which OS error. Each report
 * written and each answer read goes into the transport's log in order, and a watch registration
 * hears plugs and unplugs as they happen. The last tests check that handles and registrations
 * outlive the transport, and that a sink may plug and unplug from inside its callback.
 */
#include "sim/simulated_hid_transport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/hex.h"

namespace trimwerk::sim {
namespace {

using std::chrono::milliseconds;
using testing::bytesFromHex;
using testing::hexFromBytes;

// The leading hex bytes are zero-filled to length. 60 is the whole output report the transport
// takes; a shorter length makes one it refuses.
std::vector<std::uint8_t> report(std::string_view leading, std::size_t length = 60) {
  auto bytes = bytesFromHex(leading);
  bytes.resize(length, 0);
  return bytes;
}

// A fresh transport per test. events holds each change heard by watch() as + or - followed by the
// path.
class Transport : public ::testing::Test {
 protected:
  SimulatedHidTransport transport;
  std::vector<std::string> events;

  std::unique_ptr<link::DeviceWatch> watch() {
    return transport.watchDevices([this](const link::DeviceChange& change) {
      events.push_back((change.kind == link::DeviceChangeKind::Arrival ? "+" : "-") + change.path);
    });
  }
};

TEST_F(Transport, ListsInterfacesInTheOrderTheyWerePluggedIn) {
  transport.plug(adapterInterface("/dev/hidraw2", link::kProductTuneCube));
  transport.plug(unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  auto quiet = adapterInterface("/dev/hidraw1");
  quiet.enumerationTellsAttributes = false;
  transport.plug(quiet);

  // The list keeps plug order, whatever the paths.
  const auto list = transport.enumerate();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0].path, "/dev/hidraw2");
  EXPECT_EQ((*list)[0].knownAttributes->productId, link::kProductTuneCube);
  EXPECT_EQ((*list)[1].path, "/dev/hidraw0");
  EXPECT_EQ((*list)[1].knownAttributes->vendorId, 0x046D);
  EXPECT_EQ((*list)[2].path, "/dev/hidraw1");
  // With enumerationTellsAttributes off, the entry carries no attributes at all.
  EXPECT_FALSE((*list)[2].knownAttributes.has_value());

  // failEnumeration makes enumerate give no list rather than an empty one.
  transport.failEnumeration = true;
  EXPECT_FALSE(transport.enumerate().has_value());
}

TEST_F(Transport, OpeningTellsFailureFromDenial) {
  auto failing = adapterInterface("/dev/hidraw0");
  failing.openBehaviour = OpenBehaviour::Fails;
  transport.plug(failing);
  auto denied = adapterInterface("/dev/hidraw1");
  denied.openBehaviour = OpenBehaviour::Denied;
  transport.plug(denied);
  transport.plug(adapterInterface("/dev/hidraw2"));

  // All three refusals return null. Denied sets lastOpenDenied with EACCES, Fails gives EIO
  // without it, and an unknown path gives ENOENT.
  EXPECT_EQ(transport.open("/dev/hidraw1"), nullptr);
  EXPECT_TRUE(transport.lastOpenDenied());
  EXPECT_EQ(transport.lastError(), std::uint32_t{EACCES});
  EXPECT_EQ(transport.open("/dev/hidraw0"), nullptr);
  EXPECT_FALSE(transport.lastOpenDenied());
  EXPECT_EQ(transport.lastError(), std::uint32_t{5});  // EIO
  EXPECT_EQ(transport.open("/dev/hidraw9"), nullptr);
  EXPECT_EQ(transport.lastError(), std::uint32_t{ENOENT});
  auto device = transport.open("/dev/hidraw2");
  ASSERT_NE(device, nullptr);
  // The count is per path and drops to 0 as soon as the handle is destroyed.
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw2"), 1);
  device.reset();
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw2"), 0);
}

TEST_F(Transport, AttributesAndReportLengthsAsConfigured) {
  auto mute = adapterInterface("/dev/hidraw0");
  mute.attributesReadable = false;
  mute.capabilitiesReadable = false;
  transport.plug(mute);
  auto odd = adapterInterface("/dev/hidraw1", link::kProductTuneCube);
  odd.reportLengths = {52, 64};
  transport.plug(odd);

  auto muteDevice = transport.open("/dev/hidraw0");
  // Unreadable attributes and capabilities show as empty results on the open handle. Configured
  // lengths come back as input 52 and output 64.
  EXPECT_FALSE(muteDevice->attributes().has_value());
  EXPECT_FALSE(muteDevice->reportLengths().has_value());
  auto oddDevice = transport.open("/dev/hidraw1");
  EXPECT_EQ(oddDevice->attributes()->vendorId, link::kVendorId);
  EXPECT_EQ(oddDevice->attributes()->productId, link::kProductTuneCube);
  EXPECT_EQ(oddDevice->reportLengths()->input, 52u);
  EXPECT_EQ(oddDevice->reportLengths()->output, 64u);
}

TEST_F(Transport, AnswersAndLogsEveryReportBothWays) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  auto device = transport.open("/dev/hidraw0");
  const auto command = report("01 0B 01 01");
  ASSERT_TRUE(device->writeReport(command));
  std::vector<std::uint8_t> answer(60, 0);
  ASSERT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::Ok);
  // The answer is compared whole, zero padding included.
  EXPECT_EQ(hexFromBytes(answer), hexFromBytes(report("02 00 00 01")));

  // One entry per direction: the written report, then the answer as read.
  ASSERT_EQ(transport.log().size(), 2u);
  EXPECT_EQ(transport.log()[0].path, "/dev/hidraw0");
  EXPECT_EQ(transport.log()[0].direction, ReportDirection::ToDevice);
  EXPECT_EQ(transport.log()[0].bytes, command);
  EXPECT_EQ(transport.log()[1].direction, ReportDirection::FromDevice);
  EXPECT_EQ(transport.log()[1].bytes, answer);
  // The command also changes the adapter's own state.
  EXPECT_TRUE(transport.find("/dev/hidraw0")->adapter.systemLocked);
  transport.clearLog();
  EXPECT_TRUE(transport.log().empty());
}

// The demonstration keeps its state file after each change of the settings page, before the
// program has read the answer: what a power cut at that moment would leave.
TEST_F(Transport, TellsEachChangeOfTheSettingsPageBeforeItsAnswerIsRead) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  // Each entry holds the path, the page's first four bytes and the log size at that moment.
  std::vector<std::string> told;  // the page's first bytes, and the reports logged by then
  transport.pageWritten = [&](const SimulatedInterface& changed) {
    told.push_back(changed.path + " " + hexFromBytes(std::span(changed.adapter.eeprom).first(4)) +
                   " after " + std::to_string(transport.log().size()) + " reports");
  };
  auto device = transport.open("/dev/hidraw0");
  std::vector<std::uint8_t> answer(60, 0);
  // Seven reports come before the callback: two each for lock, write protection off and the read,
  // then the erase command itself. So the page is told after its command is logged and before its
  // answer. The second erase leaves the page as it is and is not told.
  for (const char* command : {"01 0B 01 01",                 // lock
                              "01 20 01 00",                 // write protection off
                              "01 1D 08 00 04 00 00 00",     // read 4 bytes from 0
                              "01 1E 04 00 E7 94 2D 6B",     // erase
                              "01 1E 04 00 E7 94 2D 6B"}) {  // erase again: nothing changes
    ASSERT_TRUE(device->writeReport(report(command)));
    ASSERT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::Ok);
  }
  EXPECT_EQ(told, std::vector<std::string>{"/dev/hidraw0 ff ff ff ff after 7 reports"});
}

TEST_F(Transport, TakesOnlyWholeOutputReportsWithReportIdOne) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  auto device = transport.open("/dev/hidraw0");
  // A 59-byte report is refused with EINVAL and one with report ID 02 is refused too; only 60
  // bytes starting with 01 are taken.
  EXPECT_FALSE(device->writeReport(report("01 08 00 00", 59)));
  EXPECT_EQ(device->lastError(), std::uint32_t{EINVAL});
  EXPECT_FALSE(device->writeReport(report("02 08 00 00")));
  EXPECT_TRUE(device->writeReport(report("01 08 00 00")));
}

TEST_F(Transport, AnAdapterThatDoesNotAnswerTimesOutAtOnce) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  // The first GetAdapterInfo command goes unanswered.
  failNth(transport.find("/dev/hidraw0")->adapter, link::CommandCode::GetAdapterInfo, 1,
          FaultKind::NoAnswer);
  auto device = transport.open("/dev/hidraw0");
  ASSERT_TRUE(device->writeReport(report("01 08 00 00")));
  std::vector<std::uint8_t> answer(60, 0);
  // The read is given 5000 ms but must return TimedOut within 1000 ms, so no test waits out the
  // timeout.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
  EXPECT_EQ(device->lastError(), std::uint32_t{110});  // Linux's ETIMEDOUT, on every platform
}

TEST_F(Transport, FailedWritesAndReadsCarryTheirOsError) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  auto& far = transport.find("/dev/hidraw0")->adapter;
  // A fault set up by hand carries its own OS error, 32, which the failed write reports. The read
  // failure from failNth reports EIO.
  Fault writeFault;
  writeFault.command = link::CommandCode::SystemLock;
  writeFault.kind = FaultKind::WriteFails;
  writeFault.osError = 32;
  far.faults.push_back(writeFault);
  failNth(far, link::CommandCode::ReadEscType, 1, FaultKind::ReadFails);
  auto device = transport.open("/dev/hidraw0");
  std::vector<std::uint8_t> answer(60, 0);

  EXPECT_FALSE(device->writeReport(report("01 0B 01 01")));
  EXPECT_EQ(device->lastError(), 32u);
  ASSERT_TRUE(device->writeReport(report("01 22 00 00")));
  EXPECT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::Failed);
  EXPECT_EQ(device->lastError(), std::uint32_t{5});  // EIO
}

TEST_F(Transport, UnrelatedDevicesNeverAnswer) {
  transport.plug(unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  auto device = transport.open("/dev/hidraw0");
  // The write is taken, but no answer ever comes.
  ASSERT_TRUE(device->writeReport(report("01 08 00 00")));
  std::vector<std::uint8_t> answer(60, 0);
  EXPECT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::TimedOut);
}

TEST_F(Transport, PlugAndUnplugReachTheRegisteredSinkAtOnce) {
  transport.plug(adapterInterface("/dev/hidraw0"));  // before registration: no event
  auto registration = watch();
  ASSERT_NE(registration, nullptr);
  // The registration offers no descriptor to wait on.
  EXPECT_EQ(registration->eventDescriptor(), -1);
  // Asked at an interval only for removals by a fault; plugging is reported at once.
  EXPECT_EQ(registration->pollInterval(), milliseconds(50));
  transport.plug(unrelatedInterface("/dev/hidraw1", 1, 2));
  EXPECT_TRUE(transport.unplug("/dev/hidraw0"));
  // Unplugging an absent path returns false and sends no event.
  EXPECT_FALSE(transport.unplug("/dev/hidraw0"));
  EXPECT_EQ(events, (std::vector<std::string>{"+/dev/hidraw1", "-/dev/hidraw0"}));
  EXPECT_EQ(transport.find("/dev/hidraw0"), nullptr);

  // Once the registration is destroyed, plugs reach no sink.
  registration.reset();
  transport.plug(adapterInterface("/dev/hidraw2"));
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(Transport, RegistrationCanFail) {
  // failWatch makes watchDevices return null.
  transport.failWatch = true;
  EXPECT_EQ(watch(), nullptr);
}

TEST_F(Transport, AHandleOfAnUnpluggedDeviceFailsButStaysSafe) {
  transport.plug(adapterInterface("/dev/hidraw0"));
  auto device = transport.open("/dev/hidraw0");
  transport.unplug("/dev/hidraw0");
  // After unplugging, the write fails with ENODEV, the read fails, and attributes and lengths are
  // empty.
  EXPECT_FALSE(device->writeReport(report("01 08 00 00")));
  EXPECT_EQ(device->lastError(), std::uint32_t{19});  // ENODEV
  std::vector<std::uint8_t> answer(60, 0);
  EXPECT_EQ(device->readReport(answer, milliseconds(5000)).result, link::HidReadResult::Failed);
  EXPECT_FALSE(device->attributes().has_value());
  EXPECT_FALSE(device->reportLengths().has_value());
  // Plugged in again, it is a new device; the old handle stays dead.
  transport.plug(adapterInterface("/dev/hidraw0"));
  EXPECT_FALSE(device->writeReport(report("01 08 00 00")));
}

TEST(TransportLifetime, HandlesAndRegistrationsMayOutliveTheTransport) {
  std::unique_ptr<link::HidDevice> device;
  std::unique_ptr<link::DeviceWatch> registration;
  {
    SimulatedHidTransport transport;
    transport.plug(adapterInterface("/dev/hidraw0"));
    device = transport.open("/dev/hidraw0");
    registration = transport.watchDevices([](const link::DeviceChange&) {});
  }
  // The transport is gone, yet the handle still writes, and destroying handle and registration
  // afterwards must also work.
  EXPECT_TRUE(device->writeReport(report("01 08 00 00")));
  registration.reset();
  device.reset();
}

TEST(TransportLifetime, ASinkMayPlugAndUnplugInTurn) {
  SimulatedHidTransport transport;
  std::vector<std::string> seen;
  // On the arrival of hidraw0, the sink unplugs it and plugs hidraw1 from within its own callback.
  auto registration = transport.watchDevices([&](const link::DeviceChange& change) {
    seen.push_back((change.kind == link::DeviceChangeKind::Arrival ? "+" : "-") + change.path);
    if (change.kind == link::DeviceChangeKind::Arrival && change.path == "/dev/hidraw0") {
      transport.unplug("/dev/hidraw0");
      transport.plug(adapterInterface("/dev/hidraw1"));
    }
  });
  // The device it plugged is gone by the time plug() returns.
  EXPECT_EQ(transport.plug(adapterInterface("/dev/hidraw0")), nullptr);
  // Events arrive in order: the arrival, its removal inside the sink, then the new arrival. One
  // interface is left.
  EXPECT_EQ(seen, (std::vector<std::string>{"+/dev/hidraw0", "-/dev/hidraw0", "+/dev/hidraw1"}));
  EXPECT_EQ(transport.enumerate()->size(), 1u);
}

TEST(TransportLifetime, PlugGivesTheInterfaceThatStaysPluggedIn) {
  SimulatedHidTransport transport;
  auto registration = transport.watchDevices([](const link::DeviceChange&) {});
  SimulatedInterface* plugged =
      transport.plug(adapterInterface("/dev/hidraw0", link::kProductTuneCube));
  ASSERT_NE(plugged, nullptr);
  // plug returns the stored interface itself, the same one find gives.
  EXPECT_EQ(plugged, transport.find("/dev/hidraw0"));
  EXPECT_EQ(plugged->attributes.productId, link::kProductTuneCube);
  // Later plugs leave it where it is.
  transport.plug(adapterInterface("/dev/hidraw1"));
  // The pointer keeps its place after later plugs.
  EXPECT_EQ(plugged, transport.find("/dev/hidraw0"));
}

}  // namespace
}  // namespace trimwerk::sim
