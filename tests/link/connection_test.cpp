/*
 * Exercises the connection lifecycle against a simulated HID transport: finding and opening the
 * adapter among other devices, identifying the adapter and its ESC, reading the block at startup
 * or on arrival, and reacting to removal. Tests plug simulated interfaces into transport, call
 * startupConnect, connectAdapter, connectAndRead or onDeviceChange through ctx, and then check
 * session fields, reports and commands sent, open handles and the order of window events. Once
 * startupConnect has registered for device changes, plugging or unplugging alone connects or
 * disconnects, so several tests drive the code only through transport.plug and transport.unplug.
 */
#include "link/connection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/adapter_commands.h"
#include "link/block_transfer.h"
#include "link/link_fixture.h"
#include "params/little_endian.h"

namespace trimwerk::link {
namespace {

using sim::FaultKind;
using sim::OpenBehaviour;
using testing::kConnectionLostText;
using testing::kNoAdapterText;
using testing::kNoEscText;
using testing::kWrongModeText;
using testing::withInstructions;
using Words = std::vector<std::string>;
using WindowEventKind = testing::WindowEvent::Kind;

class Connection : public testing::LinkFixture {
 protected:
  // Connection messages are information boxes with an empty caption, owned by the main window;
  // exactly one must have been shown.
  void expectOneConnectionMessage(std::u16string_view expectedText) {
    const auto messages = window.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].owner, MessageOwner::MainWindow);
    EXPECT_EQ(messages[0].caption, u"");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages[0].text, expectedText);
  }
};

TEST_F(Connection, StartupWithAReadyEscIdentifiesItAndReadsTheBlock) {
  plugAdapter();
  // Distinct byte patterns, so each session field below can be traced back to the identity value
  // it came from.
  adapterAt().identity.adapterVersion = 0x01020304;
  adapterAt().identity.adapterAux = 0x0A0B0C0D;
  adapterAt().identity.escStatusAux = 0x0102;
  startupConnect(ctx);

  // The registration for device changes stays in place while the link is up.
  EXPECT_NE(state.notificationHandle, nullptr);
  const AdapterSession& session = state.session;
  ASSERT_TRUE(session.isOpen());
  EXPECT_EQ(session.devicePath, kAdapterPath);
  EXPECT_EQ(session.productId, 1);
  // 60 lies inside the accepted range that the report-length cases further down mark out: 52 to
  // 60.
  EXPECT_EQ(session.outputReportLength, 60u);
  EXPECT_EQ(session.inputReportLength, 60u);
  EXPECT_EQ(session.adapter.mode, 0);
  EXPECT_EQ(session.adapter.escStatus, 3);
  EXPECT_EQ(session.adapter.escStatusAux, 0x0102);
  EXPECT_EQ(session.adapter.adapterVersion, 0x01020304u);
  EXPECT_EQ(session.adapter.adapterAux, 0x0A0B0C0Du);
  EXPECT_EQ(session.descriptorRevision(), 1025);
  EXPECT_EQ(session.escFirmwareVersion(), 3);
  // 200 sits above the low twelve bits and 160 in them: (200 << 12) | 160 = 819200 + 160 = 819360.
  EXPECT_EQ(session.escTypeCode(), (200u << 12) | 160u);
  // Equals the escStatusAux value set above.
  EXPECT_EQ(session.escBootloaderVersion(), 0x102u);

  // Identification without pauses, then the block read with a pause after each command.
  EXPECT_EQ(sentReports(), (Words{
                               testing::reportHex("01 08 00 00"),
                               testing::reportHex("01 1D 08 00 20 00 00 00 E0 FF FF FF"),
                               testing::reportHex("01 22 00 00"),
                               testing::reportHex("01 1D 08 00 04 00 00 00 00 00 00 00"),
                               testing::reportHex("01 1D 08 00 30 00 00 00 04 00 00 00"),
                               testing::reportHex("01 1D 08 00 1C 00 00 00 34 00 00 00"),
                           }));
  // Three pauses for the three block reads; the three identification commands take none.
  EXPECT_EQ(pauses.size(), 3u);
  EXPECT_TRUE(std::equal(state.block.bytes().begin(), state.block.bytes().begin() + 80,
                         adapterAt().eeprom.begin()));
  EXPECT_EQ(window.sequence(), (Words{"refresh", "populate"}));
}

// The pause after the read's last command waits for nothing the window needs: when the ESC's
// block goes straight into the window, the window is refreshed and populated before it (and may
// show itself in it). When a question about the user's changes follows the read, the pause comes
// first, as it would before any further command.
TEST_F(Connection, TheReadsLastPauseFollowsTheWindowsPopulateUnlessAQuestionFollows) {
  std::vector<std::size_t> eventsBeforePause;
  // Records how many window events had happened at each pause, so a pause can be placed before or
  // after a given event.
  ctx.pause = [this, &eventsBeforePause](std::chrono::milliseconds duration) {
    pauses.push_back(duration);
    eventsBeforePause.push_back(window.events.size());
  };
  // Position of the first event of a kind, or events.size() when there is none, which the
  // ASSERT_LT lines rule out.
  const auto indexOf = [this](WindowEventKind kind) {
    const auto found = std::find_if(window.events.begin(), window.events.end(),
                                    [kind](const auto& event) { return event.kind == kind; });
    return static_cast<std::size_t>(found - window.events.begin());
  };
  plugAdapter();
  startupConnect(ctx);
  ASSERT_EQ(pauses, (std::vector<std::chrono::milliseconds>(3, kTransferPause)));
  ASSERT_LT(indexOf(WindowEventKind::Populate), window.events.size());
  // The second pause still comes before the window's refresh.
  EXPECT_LT(eventsBeforePause[1], indexOf(WindowEventKind::Refresh)) << "the read's own pauses";
  // The third pause, after the last read command, comes only once populate has been recorded.
  EXPECT_GT(eventsBeforePause[2], indexOf(WindowEventKind::Populate));

  // Changes the ESC does not hold: reading again asks whether to keep them.
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  // Leaves no session open, so connectAndRead has to connect again.
  resetSession(state.session);
  forgetHistory();
  eventsBeforePause.clear();
  window.answers = {0};  // keep my changes
  EXPECT_EQ(connectAndRead(ctx), ConnectionOutcome::Ready);
  ASSERT_EQ(pauses.size(), 3u);
  ASSERT_LT(indexOf(WindowEventKind::Question), window.events.size());
  // Here the third pause comes no later than the question, before the user is asked.
  EXPECT_LE(eventsBeforePause[2], indexOf(WindowEventKind::Question));
  // Keeping the changes still refreshes and populates the window after the question.
  EXPECT_EQ(window.sequence(), (Words{"question", "refresh", "populate"}));
}

TEST_F(Connection, StartupWithoutAdapterShowsTheNoAdapterMessageThenRefreshes) {
  // The enumeration is not empty, but it holds no adapter.
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  startupConnect(ctx);
  expectOneConnectionMessage(withInstructions(kNoAdapterText));
  // For connection messages the box comes before the refresh; in a transfer failure report the
  // refresh comes first.
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
  // Nothing is sent when no adapter was opened.
  EXPECT_TRUE(transport.log().empty());
}

TEST_F(Connection, StartupWithABootloaderAdapterShowsWrongModeAndEndsTheSession) {
  // plugAdapter returns the plugged interface, so its identity can be changed in place; mode 1
  // makes the adapter count as in the wrong mode.
  plugAdapter().adapter.identity.mode = 1;
  startupConnect(ctx);
  expectOneConnectionMessage(withInstructions(kWrongModeText));
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 0);
  // Identification stops after these two commands; no ESC command follows in the wrong mode.
  EXPECT_EQ(sentCommands(),
            (std::vector<CommandCode>{CommandCode::GetAdapterInfo, CommandCode::ReadAdapterFlash}));
}

TEST_F(Connection, StartupWithoutAReadyEscReadsNeitherDescriptorNorTypeRecord) {
  // The sample's ready status is 3 (see the first test); 2 is not ready.
  plugAdapter().adapter.identity.escStatus = 2;
  startupConnect(ctx);
  expectOneConnectionMessage(withInstructions(kNoEscText));
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
  // The descriptor read and the ESC type read are sent only for a ready ESC.
  EXPECT_EQ(sentCommands(), (std::vector<CommandCode>{CommandCode::GetAdapterInfo}));
}

TEST_F(Connection, IdentifyInBootloaderModeKeepsTheBootFieldsAndTheFlashVersion) {
  sim::SimulatedAdapter& far = plugAdapter().adapter;
  far.identity.mode = 0x5A;
  far.identity.bootByte4 = 0x11;
  far.identity.bootWord5 = 0x3322;
  far.identity.bootDword7 = 0x77665544;
  far.identity.bootDword11 = 0xBBAA9988;
  far.identity.bootByte15 = 0xCC;
  // The middle word becomes adapterVersion and the last becomes adapterAux, as the expectations
  // below show.
  far.flashInfo = {0x11111111, 0x00020105, 0x33333333};
  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  const AdapterSession& s = state.session;
  EXPECT_EQ(s.adapter.mode, 0x5A);
  EXPECT_EQ(s.adapter.bootByte4, 0x11);
  EXPECT_EQ(s.adapter.bootWord5, 0x3322);
  EXPECT_EQ(s.adapter.bootDword7, 0x77665544u);
  EXPECT_EQ(s.adapter.bootDword11, 0xBBAA9988u);
  EXPECT_EQ(s.adapter.bootByte15, 0xCC);
  EXPECT_EQ(s.adapter.adapterVersion, 0x00020105u);
  EXPECT_EQ(s.adapter.adapterAux, 0x33333333u);
  // Expected 0 in this mode, although the sample ESC is present.
  EXPECT_EQ(s.adapter.escStatus, 0);
}

struct IdentifyFailure {
  const char* name;
  // Spoils one identification step on the interface before it is used; expectedResult is what
  // connectAdapter must then return.
  void (*breakIt)(sim::SimulatedInterface&);
  int expectedResult;
  friend void PrintTo(const IdentifyFailure& f, std::ostream* os) { *os << f.name; }
};

class FailedIdentification : public Connection,
                             public ::testing::WithParamInterface<IdentifyFailure> {};

TEST_P(FailedIdentification, ConnectLeavesTheAdapterOpenWithTheResult) {
  GetParam().breakIt(plugAdapter());
  EXPECT_EQ(connectAdapter(ctx), GetParam().expectedResult);
  // connectAdapter alone leaves the failing adapter open with one handle; startupConnect and an
  // arrival close it, as the next two tests show.
  EXPECT_TRUE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 1);
}

TEST_P(FailedIdentification, AtStartupGivesTheNoAdapterMessageAndClosesTheAdapter) {
  GetParam().breakIt(plugAdapter());
  startupConnect(ctx);
  // Whatever its result code, every identification failure is shown at startup as the no-adapter
  // message.
  expectOneConnectionMessage(withInstructions(kNoAdapterText));
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 0);
}

TEST_P(FailedIdentification, OnArrivalClosesTheAdapterSilently) {
  // Startup with nothing plugged; the broken adapter then arrives through the device-change path.
  startupConnect(ctx);
  window.events.clear();
  auto adapter = sim::adapterInterface(kAdapterPath);
  GetParam().breakIt(adapter);
  transport.plug(adapter);
  // An arrival whose identification fails shows nothing, unlike the same failure at startup.
  EXPECT_TRUE(window.events.empty());
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 0);
  // Nothing half-open is left to block the next arrival.
  transport.find(kAdapterPath)->adapter = sim::sampleAdapter();
  transport.find(kAdapterPath)->capabilitiesReadable = true;
  transport.find(kAdapterPath)->reportLengths = {60, 60};
  transport.plug(sim::unrelatedInterface("/dev/hidraw9", 0x046D, 0xC52B));
  EXPECT_TRUE(state.session.isOpen());
}

// The report-length rows mark the accepted range, refusing 51 as too short and 61 or 65 as too
// long. Result codes differ by step: kNoAdapter for the interface checks and the failed flash
// write, kReportNotRead when no answer can be read, and the adapter's own code (0x0042) when the
// descriptor read is refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedIdentification,
    ::testing::Values(IdentifyFailure{"CapabilitiesUnreadable",
                                      [](sim::SimulatedInterface& i) {
                                        i.capabilitiesReadable = false;
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"InputReportTooShort",
                                      [](sim::SimulatedInterface& i) {
                                        i.reportLengths = {51, 60};
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"OutputReportTooShort",
                                      [](sim::SimulatedInterface& i) {
                                        i.reportLengths = {60, 51};
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"InputReportTooLong",
                                      [](sim::SimulatedInterface& i) {
                                        i.reportLengths = {61, 60};
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"OutputReportTooLong",
                                      [](sim::SimulatedInterface& i) {
                                        i.reportLengths = {60, 65};
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"AdapterInfoUnanswered",
                                      [](sim::SimulatedInterface& i) {
                                        sim::failNth(i.adapter, CommandCode::GetAdapterInfo, 1,
                                                     FaultKind::NoAnswer);
                                      },
                                      kReportNotRead},
                      IdentifyFailure{"AdapterFlashNotWritten",
                                      [](sim::SimulatedInterface& i) {
                                        i.adapter.identity.mode = 1;
                                        sim::failNth(i.adapter, CommandCode::ReadAdapterFlash, 1,
                                                     FaultKind::WriteFails);
                                      },
                                      kNoAdapter},
                      IdentifyFailure{"DescriptorReadRefused",
                                      [](sim::SimulatedInterface& i) {
                                        sim::failNth(i.adapter, CommandCode::ReadEeprom, 1,
                                                     FaultKind::ErrorReply, 0x0042);
                                      },
                                      0x0042},
                      IdentifyFailure{"TypeRecordUnreadable",
                                      [](sim::SimulatedInterface& i) {
                                        sim::failNth(i.adapter, CommandCode::ReadEscType, 1,
                                                     FaultKind::ReadFails);
                                      },
                                      kReportNotRead}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, ReportLengthsAtTheLimitsAreAccepted) {
  // The smallest accepted input length with the largest accepted output length; 51 is refused
  // above.
  plugAdapter().reportLengths = {52, 60};
  EXPECT_EQ(connectAdapter(ctx), kCommandOk);
  EXPECT_EQ(state.session.inputReportLength, 52u);
  EXPECT_EQ(state.session.outputReportLength, 60u);
}

TEST_F(Connection, ConnectWithoutDeviceListOpensNothing) {
  plugAdapter();
  // A failed enumeration gives kNoAdapter, not the kNoAdapterPresent of an enumeration that finds
  // no adapter.
  transport.failEnumeration = true;
  EXPECT_EQ(connectAdapter(ctx), kNoAdapter);
  EXPECT_FALSE(state.session.isOpen());
}

TEST_F(Connection, ConnectWithoutAdapterGivesMinusFour) {
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  EXPECT_EQ(connectAdapter(ctx), kNoAdapterPresent);
  // The unrelated device is never opened.
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw0"), 0);
}

TEST_F(Connection, ConnectEmptiesAnOpenSessionFirst) {
  plugAdapter();
  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  transport.unplug(kAdapterPath);
  // The second connect first empties the open session, so after the unplug it ends with no session
  // and an ESC type of 0 instead of keeping the first connect's values.
  EXPECT_EQ(connectAdapter(ctx), kNoAdapterPresent);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(state.session.escTypeCode(), 0u);
}

TEST_F(Connection, PassesOverEverythingThatIsNotAnOpenableAdapter) {
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  // The right vendor with product 3 does not count as an adapter.
  transport.plug(sim::unrelatedInterface("/dev/hidraw1", kVendorId, 3));
  auto unopenable = sim::adapterInterface("/dev/hidraw2");
  // Its open fails.
  unopenable.openBehaviour = OpenBehaviour::Fails;
  transport.plug(unopenable);
  auto mute = sim::adapterInterface("/dev/hidraw3");
  // It opens, but its attributes cannot be read.
  mute.attributesReadable = false;
  transport.plug(mute);
  // Only this one passes every check, so it becomes the session.
  transport.plug(sim::adapterInterface("/dev/hidraw4", kProductTuneCube));

  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  EXPECT_EQ(state.session.devicePath, "/dev/hidraw4");
  EXPECT_EQ(state.session.productId, kProductTuneCube);
  // Interfaces that were opened and passed over are closed again.
  for (const char* path : {"/dev/hidraw0", "/dev/hidraw1", "/dev/hidraw3"})
    EXPECT_EQ(transport.openHandleCount(path), 0) << path;
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw4"), 1);
}

TEST_F(Connection, TheFirstOfTwoAdaptersWinsAndTheOtherIsIgnored) {
  plugAdapter("/dev/hidraw1");
  // Both adapters are present at startup; the first one plugged is taken.
  plugAdapter("/dev/hidraw2");
  startupConnect(ctx);
  ASSERT_EQ(state.session.devicePath, "/dev/hidraw1");
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw2"), 0);
  forgetHistory();

  // While a session is open, another adapter leaving or arriving sends nothing and shows nothing.
  transport.unplug("/dev/hidraw2");
  plugAdapter("/dev/hidraw5");
  EXPECT_TRUE(window.events.empty());
  EXPECT_TRUE(transport.log().empty());
  EXPECT_EQ(state.session.devicePath, "/dev/hidraw1");
}

TEST_F(Connection, RemovalOfTheOpenAdapterRefreshesThenTellsTheUser) {
  plugAdapter();
  startupConnect(ctx);
  ASSERT_TRUE(state.session.isOpen());
  forgetHistory();
  transport.unplug(kAdapterPath);
  EXPECT_FALSE(state.session.isOpen());
  // On removal the refresh comes first, then the connection-lost box.
  EXPECT_EQ(window.sequence(), (Words{"refresh", "message"}));
  expectOneConnectionMessage(withInstructions(kConnectionLostText));
}

TEST_F(Connection, RemovalMatchesThePathIgnoringLetterCase) {
  plugAdapter("/dev/hidraw-Adapter");
  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  // The removal matches the session's path despite the different letter case, closing the session
  // and its handle.
  EXPECT_EQ(onDeviceChange(ctx, {DeviceChangeKind::Removal, "/DEV/HIDRAW-aDAPTER"}), 1);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount("/dev/hidraw-Adapter"), 0);
}

TEST_F(Connection, RemovalOfAnotherDeviceChangesNothing) {
  plugAdapter();
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  startupConnect(ctx);
  forgetHistory();
  transport.unplug("/dev/hidraw0");
  // Neither path equals the session's, so the session stays open and the window gets no event.
  EXPECT_EQ(onDeviceChange(ctx, {DeviceChangeKind::Removal, "/dev/hidraw30"}), 1);
  EXPECT_EQ(onDeviceChange(ctx, {DeviceChangeKind::Removal, "/dev/hidraw"}), 1);
  EXPECT_TRUE(state.session.isOpen());
  EXPECT_TRUE(window.events.empty());
}

TEST_F(Connection, RemovalWithoutSessionChangesNothing) {
  startupConnect(ctx);
  forgetHistory();
  EXPECT_EQ(onDeviceChange(ctx, {DeviceChangeKind::Removal, kAdapterPath}), 1);
  EXPECT_TRUE(window.events.empty());
}

TEST_F(Connection, ArrivalOfAnUnrelatedDeviceEnumeratesAndShowsNothing) {
  startupConnect(ctx);
  forgetHistory();
  // The arrival finds no adapter and, unlike startup, shows no message.
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));
  EXPECT_TRUE(window.events.empty());
  EXPECT_FALSE(state.session.isOpen());
}

TEST_F(Connection, ArrivalOfAnAdapterConnectsAndReadsTheBlock) {
  startupConnect(ctx);
  forgetHistory();
  plugAdapter();
  EXPECT_TRUE(state.session.isOpen());
  EXPECT_EQ(window.sequence(), (Words{"refresh", "populate"}));
  // After the arrival the sample's 80-byte block has been read into the window's block.
  EXPECT_EQ(state.block.blockLength(), 80);
}

TEST_F(Connection, ArrivalOfAnAdapterInTheWrongModeShowsTheMessageBeforeTheRefresh) {
  startupConnect(ctx);
  forgetHistory();
  auto adapter = sim::adapterInterface(kAdapterPath);
  adapter.adapter.identity.mode = 1;
  transport.plug(adapter);
  // As at startup, the box comes before the refresh.
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  expectOneConnectionMessage(withInstructions(kWrongModeText));
  EXPECT_FALSE(state.session.isOpen());
}

TEST_F(Connection, ArrivalOfAnAdapterWithoutEscShowsNoEsc) {
  startupConnect(ctx);
  forgetHistory();
  auto adapter = sim::adapterInterface(kAdapterPath);
  // 0 is another not-ready status.
  adapter.adapter.identity.escStatus = 0;
  transport.plug(adapter);
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  expectOneConnectionMessage(withInstructions(kNoEscText));
}

TEST_F(Connection, ArrivalWhileASessionIsOpenIsIgnored) {
  plugAdapter();
  startupConnect(ctx);
  forgetHistory();
  // Ignored before any report is sent and without touching the window.
  EXPECT_EQ(onDeviceChange(ctx, {DeviceChangeKind::Arrival, "/dev/hidraw7"}), 1);
  EXPECT_TRUE(transport.log().empty());
  EXPECT_TRUE(window.events.empty());
}

TEST_F(Connection, RegistrationFailureShowsTheErrorAndQuits) {
  plugAdapter();
  // Makes the registration for device changes fail.
  transport.failWatch = true;
  startupConnect(ctx);
  // The program quits right after the box, before any connect: no report is sent and no session is
  // opened.
  EXPECT_EQ(window.sequence(), (Words{"message", "quit"}));
  const auto message = window.messages().at(0);
  EXPECT_EQ(message.caption, u"Application error");
  EXPECT_EQ(message.text,
            u"Error on registration of Windows device message handler. New device could not be "
            u"deteced on USB port.Program is closed.");
  EXPECT_EQ(message.icon, MessageIcon::Error);
  EXPECT_EQ(message.owner, MessageOwner::MainWindow);
  // The quit carries exit code 0 even on this error.
  EXPECT_EQ(window.events.back().exitCode, 0);
  EXPECT_EQ(state.notificationHandle, nullptr);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_TRUE(transport.log().empty());
}

TEST_F(Connection, TeardownEndsTheRegistrationAndTheSession) {
  plugAdapter();
  startupConnect(ctx);
  teardownLink(ctx);
  EXPECT_EQ(state.notificationHandle, nullptr);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 0);
  forgetHistory();
  plugAdapter("/dev/hidraw8");
  // No window event after teardown: arrivals no longer reach the link once the registration has
  // ended.
  EXPECT_TRUE(window.events.empty());
}

TEST_F(Connection, StartupBlockReadFailingOnItsHeaderIsReportedAndNotPopulated) {
  // The first ReadEeprom is the descriptor read during identification, so the second is the
  // block's header read.
  sim::failNth(plugAdapter().adapter, CommandCode::ReadEeprom, 2, FaultKind::ErrorReply, 7);
  startupConnect(ctx);
  // The failure report (refresh, two boxes), then the refresh of the connection; a failed read
  // brings no values to show.
  EXPECT_EQ(window.sequence(), (Words{"refresh", "message", "message", "refresh"}));
  // The block stays empty, with a length of 0.
  EXPECT_EQ(state.block.blockLength(), 0);
  // The failure report closes the session before the connection's own refresh.
  EXPECT_FALSE(state.session.isOpen());
}

TEST_F(Connection, StartupBlockReadFailingOnAChunkDoesNotPopulate) {
  // The third ReadEeprom is the first chunk after the header.
  sim::failNth(plugAdapter().adapter, CommandCode::ReadEeprom, 3, FaultKind::ErrorReply, 7);
  startupConnect(ctx);
  EXPECT_EQ(window.sequence(), (Words{"refresh", "message", "message", "refresh"}));
}

TEST_F(Connection, ADeniedAdapterIsNamedUnderTheNoAdapterText) {
  auto denied = sim::adapterInterface("/dev/hidraw5", kProductTuneCube);
  denied.openBehaviour = OpenBehaviour::Denied;
  transport.plug(denied);
  startupConnect(ctx);
  // A permission-denied adapter adds a line naming its path between the no-adapter text and the
  // instructions.
  expectOneConnectionMessage(
      std::u16string(kNoAdapterText) +
      u"\r\nThe adapter at /dev/hidraw5 is present, but this user may not open it: install the "
      u"udev rule (see the README), then unplug and re-plug the adapter.\r\n\r\n" +
      std::u16string(testing::kInstructions));
}

TEST_F(Connection, OnlyADeniedInterfaceKnownAsAdapterIsNamed) {
  auto deniedKeyboard = sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B);
  deniedKeyboard.openBehaviour = OpenBehaviour::Denied;
  transport.plug(deniedKeyboard);
  auto deniedProductThree = sim::unrelatedInterface("/dev/hidraw1", kVendorId, 3);
  deniedProductThree.openBehaviour = OpenBehaviour::Denied;
  transport.plug(deniedProductThree);
  auto deniedUnknown = sim::adapterInterface("/dev/hidraw2");
  deniedUnknown.openBehaviour = OpenBehaviour::Denied;
  deniedUnknown.enumerationTellsAttributes = false;
  transport.plug(deniedUnknown);
  auto failing = sim::adapterInterface("/dev/hidraw3");
  failing.openBehaviour = OpenBehaviour::Fails;
  transport.plug(failing);
  // None of these is named: a denied device that is not an adapter by its ids, a denied one whose
  // enumeration gives no attributes, and one whose open fails in another way.
  startupConnect(ctx);
  expectOneConnectionMessage(withInstructions(kNoAdapterText));
}

TEST_F(Connection, ADeniedAdapterBesideAWorkingOneIsNotMentioned) {
  auto denied = sim::adapterInterface("/dev/hidraw0");
  denied.openBehaviour = OpenBehaviour::Denied;
  transport.plug(denied);
  plugAdapter("/dev/hidraw1");
  startupConnect(ctx);
  // Once a working adapter is found, the denied one raises no message.
  EXPECT_TRUE(window.messages().empty());
  EXPECT_EQ(state.session.devicePath, "/dev/hidraw1");
}

TEST_F(Connection, OnlyInterfacesTheEnumerationNamesAsAdaptersAreOpened) {
  transport.plug(sim::unrelatedInterface("/dev/hidraw0", 0x046D, 0xC52B));  // a keyboard
  transport.plug(sim::unrelatedInterface("/dev/hidraw1", 0x1050, 0x0407));  // a security key
  transport.plug(sim::unrelatedInterface("/dev/hidraw2", kVendorId, 3));
  auto untold = sim::unrelatedInterface("/dev/hidraw3", 0x046D, 0xC077);
  untold.enumerationTellsAttributes = false;  // as on Windows: only opening tells
  transport.plug(untold);
  plugAdapter("/dev/hidraw4");
  startupConnect(ctx);
  // Interfaces the enumeration names with non-adapter ids are never opened; only untold and the
  // adapter are opened, once each.
  EXPECT_EQ(transport.timesOpened("/dev/hidraw0"), 0);
  EXPECT_EQ(transport.timesOpened("/dev/hidraw1"), 0);
  EXPECT_EQ(transport.timesOpened("/dev/hidraw2"), 0);
  EXPECT_EQ(transport.timesOpened("/dev/hidraw3"), 1);
  EXPECT_EQ(transport.timesOpened("/dev/hidraw4"), 1);
  EXPECT_EQ(state.session.devicePath, "/dev/hidraw4");

  // An arrival while no session is open enumerates again, and still opens no other device.
  resetSession(state.session);
  transport.plug(sim::unrelatedInterface("/dev/hidraw5", 0x046D, 0xC52B));
  EXPECT_EQ(transport.timesOpened("/dev/hidraw0"), 0);
  EXPECT_EQ(transport.timesOpened("/dev/hidraw5"), 0);
}

TEST_F(Connection, AnAdapterInUseByAnotherTrimwerkIsNamedUnderTheNoAdapterText) {
  auto busy = sim::adapterInterface("/dev/hidraw5");
  busy.openBehaviour = OpenBehaviour::Busy;
  transport.plug(busy);
  startupConnect(ctx);
  // A busy adapter gets its own detail line, different from the permission one.
  expectOneConnectionMessage(std::u16string(kNoAdapterText) +
                             u"\r\nThe adapter at /dev/hidraw5 is in use by another Trimwerk. "
                             u"Close the other Trimwerk, then unplug and re-plug the adapter."
                             u"\r\n\r\n" +
                             std::u16string(testing::kInstructions));
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
}

TEST_F(Connection, AnAdapterRefusedForPermissionThatArrivesLaterIsNamedOnce) {
  startupConnect(ctx);
  forgetHistory();
  const std::u16string expected =
      std::u16string(kNoAdapterText) +
      u"\r\nThe adapter at /dev/hidraw5 is present, but this user may not open it: install the "
      u"udev rule (see the README), then unplug and re-plug the adapter.\r\n\r\n" +
      std::u16string(testing::kInstructions);

  auto denied = sim::adapterInterface("/dev/hidraw5", kProductTuneCube);
  denied.openBehaviour = OpenBehaviour::Denied;
  transport.plug(denied);
  expectOneConnectionMessage(expected);
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));

  // Other devices coming and going while it stays plugged in do not repeat it.
  forgetHistory();
  transport.plug(sim::unrelatedInterface("/dev/hidraw6", 0x046D, 0xC52B));
  transport.unplug("/dev/hidraw6");
  EXPECT_TRUE(window.events.empty());

  // Plugged in again (after the rule was installed, or not), it is named again.
  transport.unplug("/dev/hidraw5");
  // Removing the denied adapter is silent.
  EXPECT_TRUE(window.events.empty());
  transport.plug(denied);
  expectOneConnectionMessage(expected);
}

TEST_F(Connection, MessagesFollowTheUsersLanguage) {
  const res::StringTable german(res::Language::German);
  LinkContext germanCtx{state, transport, window, german, ctx.pause, {}};
  // With nothing plugged, startup gives the no-adapter message, here taken from the German table.
  startupConnect(germanCtx);
  const auto messages = window.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.starts_with(
      u"Es wurde keine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden. Gehen Sie "
      u"folgenderma\u00dfen vor, um ein Update der WAVEPUCK/TUNE-CUBE Software "
      u"durchzuf\u00fchren:\r\n\r\ni) Verbinden Sie die WAVEPUCK/TUNE-CUBE mit einem freien USB "
      u"Anschluss des PCs\r\n\r\nii) "));
  EXPECT_TRUE(messages[0].text.ends_with(u"und die neue Firmware zu \u00fcbertragen"));
}

TEST_F(Connection, AnAdapterPluggedInWhileAMessageIsOpenIsTakenUpAtOnce) {
  // The box's modal loop runs the device handler before the box returns.
  window.whileMessageShown = [this](const testing::WindowEvent&) {
    // Clears itself first, so the hook runs only once.
    window.whileMessageShown = nullptr;
    plugAdapter();
  };
  startupConnect(ctx);
  // The adapter is connected and populated while the box is open; the startup's own refresh
  // follows once the box closes.
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh", "populate", "refresh"}));
  EXPECT_TRUE(state.session.isOpen());
}

TEST_F(Connection, AnAdapterPluggedInWhileTheLostMessageIsOpenIsConnected) {
  plugAdapter();
  startupConnect(ctx);
  forgetHistory();
  window.whileMessageShown = [this](const testing::WindowEvent&) {
    window.whileMessageShown = nullptr;
    plugAdapter("/dev/hidraw4");
  };
  transport.unplug(kAdapterPath);
  // The new adapter arrives while the lost box is open; its connection's refresh and populate
  // follow the box's own refresh and message.
  EXPECT_EQ(window.sequence(), (Words{"refresh", "message", "refresh", "populate"}));
  EXPECT_TRUE(state.session.isOpen());
  EXPECT_EQ(state.session.devicePath, "/dev/hidraw4");
}

}  // namespace
}  // namespace trimwerk::link
