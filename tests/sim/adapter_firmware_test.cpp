/*
 * Drives a simulated adapter through runAdapterCommand with fixed-length command reports and
 * checks what it answers and how its state changes. Each reply is either ok (02 00 …) or an error
 * (02 FF 00 00, then a little-endian code). The Firmware fixture gives each test a fresh
 * sampleAdapter; small helpers build zero-padded reports from hex and compare replies as hex. The
 * write tests follow one order: lock, lift protection, erase, assign an address, then data blocks,
 * and afterwards restore and unlock. The fault tests queue failNth entries on the adapter and
 * watch which calls they strike and what state those calls leave behind.
 */
#include "sim/adapter_firmware.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace trimwerk::sim {
namespace {

using testing::bytesFromHex;
using testing::hexFromBytes;

// Length of both the command reports and the replies unless a test asks for a shorter input
// report.
constexpr std::size_t kReportLength = 60;

// Pads with zeros, so an expected reply written as a short prefix still equals the full reply and
// its zero tail.
std::vector<std::uint8_t> report(std::string_view leading, std::size_t length = kReportLength) {
  auto bytes = bytesFromHex(leading);
  bytes.resize(length, 0);
  return bytes;
}

// The reports of the write sequence, typed from the command table.
const auto kLock = report("01 0B 01 01");
const auto kUnlock = report("01 0B 01 00");
const auto kLift = report("01 20 01 00");
const auto kRestore = report("01 20 01 01");
// Its last four bytes must match exactly; a command that differs only in the last byte is refused.
const auto kErase = report("01 1E 04 00 E7 94 2D 6B");
// The byte after the length must be 01 and the next one 00; either changed is refused.
const auto kAssign = report("01 1F 09 01 00 00 00 00 E7 94 2D 6B");

class Firmware : public ::testing::Test {
 protected:
  // A fresh sample per test; tests that loop over cases assign a new sample on each pass.
  SimulatedAdapter adapter = sampleAdapter();

  // inputLength caps how many reply bytes come back.
  Exchange send(const std::vector<std::uint8_t>& bytes, std::size_t inputLength = kReportLength) {
    return runAdapterCommand(adapter, bytes, inputLength);
  }
  // The reply to `bytes` as hex; the exchange must be an ordinary reply.
  std::string answer(const std::vector<std::uint8_t>& bytes) {
    const Exchange e = send(bytes);
    EXPECT_EQ(e.outcome, Exchange::Outcome::Reply);
    return hexFromBytes(e.reply);
  }
  // The code follows the header as a little-endian word: a code of 0x0102 shows as "02 01 00 00".
  static std::string error(std::string_view codeBytes) {
    return hexFromBytes(report("02 FF 00 00 " + std::string(codeBytes)));
  }
  static std::string ok(std::string_view leading = "02 00 00 00") {
    return hexFromBytes(report(leading));
  }
  // Byte 2 carries the byte count, four per unit, and the data starts at byte 4. Twelve units give
  // 48 bytes, counting up 0x10 … 0x3F.
  std::vector<std::uint8_t> dataBlock(std::uint8_t units, std::uint8_t firstByte) {
    auto bytes = report("01 1C 00 00");
    bytes[2] = static_cast<std::uint8_t>(4 * units);
    for (std::size_t i = 0; i < 4u * units; ++i)
      bytes[4 + i] = static_cast<std::uint8_t>(firstByte + i);
    return bytes;
  }
  // A lock echoes 01 in the fourth byte; the other three steps answer a plain ok.
  void openForWriting() {
    ASSERT_EQ(answer(kLock), ok("02 00 00 01"));
    ASSERT_EQ(answer(kLift), ok("02 00 00 00"));
    ASSERT_EQ(answer(kErase), ok());
    ASSERT_EQ(answer(kAssign), ok());
  }
};

// Fields come back little-endian: a status of 3 as "03 00", 0x0102 as "02 01", and the words
// byte-reversed.
TEST_F(Firmware, AdapterInfoInNormalMode) {
  adapter.identity.escStatus = 3;
  adapter.identity.escStatusAux = 0x0102;
  adapter.identity.adapterVersion = 0x01020304;
  adapter.identity.adapterAux = 0x0A0B0C0D;
  EXPECT_EQ(answer(report("01 08 00 00")), ok("02 00 00 00 03 00 02 01 04 03 02 01 0D 0C 0B 0A"));
}

// In bootloader mode the fourth byte is the mode, 2, followed by the boot fields packed without
// gaps: one byte, one word, two dwords, one byte.
TEST_F(Firmware, AdapterInfoInBootloaderModeIsPacked) {
  adapter.identity.mode = 2;
  adapter.identity.bootByte4 = 0x11;
  adapter.identity.bootWord5 = 0x3322;
  adapter.identity.bootDword7 = 0x77665544;
  adapter.identity.bootDword11 = 0xBBAA9988;
  adapter.identity.bootByte15 = 0xCC;
  EXPECT_EQ(answer(report("01 08 00 00")), ok("02 00 00 02 11 22 33 44 55 66 77 88 99 AA BB CC"));
}

// Reads twelve bytes at one flash address; four bytes further on is refused with code 04. Mode 1
// still gets the words.
TEST_F(Firmware, AdapterFlashWordsAtTheInfoAddressOnly) {
  adapter.flashInfo = {0x04030201, 0x08070605, 0x0C0B0A09};
  EXPECT_EQ(answer(report("01 0A 0C 00 00 FC 01 08")),
            ok("02 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"));
  EXPECT_EQ(answer(report("01 0A 0C 00 04 FC 01 08")), error("04 00 00 00"));
  adapter.identity.mode = 1;  // the bootloader answers it too
  EXPECT_EQ(answer(report("01 0A 0C 00 00 FC 01 08")),
            ok("02 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"));
}

// The address E0 FF FF FF is -32: 32 bytes are read and the reply ends at byte 35 with 0xDF, the
// descriptor's last byte. At -2 two bytes fit (DE DF), but four run past the end and give code 04.
TEST_F(Firmware, ReadEepromGivesTheDescriptorAtMinus32) {
  for (std::size_t i = 0; i < adapter.escDescriptor.size(); ++i)
    adapter.escDescriptor[i] = static_cast<std::uint8_t>(0xC0 + i);
  const Exchange e = send(report("01 1D 08 00 20 00 00 00 E0 FF FF FF"));
  ASSERT_EQ(e.reply.size(), kReportLength);
  EXPECT_EQ(hexFromBytes(std::span(e.reply).subspan(0, 8)), "02 00 00 00 c0 c1 c2 c3");
  EXPECT_EQ(e.reply[35], 0xDF);
  EXPECT_EQ(e.reply[36], 0);
  // The last bytes of the address space, and past them.
  EXPECT_EQ(answer(report("01 1D 08 00 02 00 00 00 FE FF FF FF")), ok("02 00 00 00 DE DF"));
  EXPECT_EQ(answer(report("01 1D 08 00 04 00 00 00 FE FF FF FF")), error("04 00 00 00"));
}

// Address 0x34 = 52 and length 28, so eeprom[52..79] land in reply[4..31]. 126 + 4 runs past the
// 128-byte page (code 04). 57 bytes exceed the 56 that fit behind the header (code 02), and with a
// 52-byte report 49 exceed 48.
TEST_F(Firmware, ReadEepromGivesTheSettingsPage) {
  adapter.eeprom[52] = 0x5A;
  adapter.eeprom[79] = 0xA5;
  const Exchange e = send(report("01 1D 08 00 1C 00 00 00 34 00 00 00"));
  EXPECT_EQ(e.reply[4], 0x5A);
  EXPECT_EQ(e.reply[4 + 27], 0xA5);
  EXPECT_EQ(e.reply[4 + 28], 0);
  // Beyond the page, and longer than the reply can carry.
  EXPECT_EQ(answer(report("01 1D 08 00 04 00 00 00 7E 00 00 00")), error("04 00 00 00"));
  EXPECT_EQ(answer(report("01 1D 08 00 39 00 00 00 00 00 00 00")), error("02 00 00 00"));
  EXPECT_EQ(hexFromBytes(send(report("01 1D 08 00 31 00 00 00 00 00 00 00", 52), 52).reply),
            hexFromBytes(report("02 FF 00 00 02", 52)));
}

// Forty record bytes fill reply[4..43]; the rest stays zero.
TEST_F(Firmware, EscTypeRecordComesWhole) {
  for (std::size_t i = 0; i < adapter.escTypeRecord.size(); ++i)
    adapter.escTypeRecord[i] = static_cast<std::uint8_t>(0x40 + i);
  const Exchange e = send(report("01 22 00 00"));
  EXPECT_EQ(e.reply[4], 0x40);
  EXPECT_EQ(e.reply[43], 0x40 + 39);
  EXPECT_EQ(e.reply[44], 0);
}

// Either an ESC status of 2 or mode 1 makes the ESC commands answer code 03, and lift is refused
// too.
TEST_F(Firmware, EscCommandsNeedAReadyEsc) {
  for (auto mutate : {+[](SimulatedAdapter& a) { a.identity.escStatus = 2; },
                      +[](SimulatedAdapter& a) { a.identity.mode = 1; }}) {
    adapter = sampleAdapter();
    mutate(adapter);
    EXPECT_EQ(answer(report("01 22 00 00")), error("03 00 00 00"));
    EXPECT_EQ(answer(report("01 1D 08 00 04 00 00 00 00 00 00 00")), error("03 00 00 00"));
    EXPECT_EQ(answer(kLock), ok("02 00 00 01"));  // the adapter's own lock still works
    EXPECT_EQ(answer(kLift), error("03 00 00 00"));
  }
}

// An unknown command gives code 01. A wrong length field, a lock value other than 00 or 01, a data
// length of 6 (not a multiple of four) or of 60 (more than the 56 bytes behind the header) give
// code 02.
TEST_F(Firmware, MalformedCommandsAreRefused) {
  EXPECT_EQ(answer(report("01 99 00 00")), error("01 00 00 00"));
  EXPECT_EQ(answer(report("01 08 01 00")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 0B 01 02")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 1D 04 00 04 00 00 00 00 00 00 00")), error("02 00 00 00"));
  EXPECT_EQ(answer(kLock), ok("02 00 00 01"));
  EXPECT_EQ(answer(kLift), ok());
  EXPECT_EQ(answer(report("01 1E 04 00 E7 94 2D 6C")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 1F 09 00 00 00 00 00 E7 94 2D 6B")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 1F 09 01 04 00 00 00 E7 94 2D 6B")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 1C 06 00")), error("02 00 00 00"));
  EXPECT_EQ(answer(report("01 1C 3C 00")), error("02 00 00 00"));
}

TEST_F(Firmware, AWriteLandsAtTheWritePositionAndMovesIt) {
  // The erase in openForWriting sets every page byte to 0xFF.
  openForWriting();
  EXPECT_TRUE(std::all_of(adapter.eeprom.begin(), adapter.eeprom.end(),
                          [](std::uint8_t b) { return b == 0xFF; }));
  // 48 bytes then 8 bytes: the second block starts at 48 and the position ends at 56, with
  // eeprom[56] still erased.
  EXPECT_EQ(answer(dataBlock(12, 0x10)), ok());
  EXPECT_EQ(answer(dataBlock(2, 0x80)), ok());
  EXPECT_EQ(adapter.eeprom[0], 0x10);
  EXPECT_EQ(adapter.eeprom[47], 0x10 + 47);
  EXPECT_EQ(adapter.eeprom[48], 0x80);
  EXPECT_EQ(adapter.eeprom[55], 0x87);
  EXPECT_EQ(adapter.eeprom[56], 0xFF);
  EXPECT_EQ(adapter.writePosition, 56u);
  // Restore echoes 01; after unlock the page is protected again and the write position is cleared.
  EXPECT_EQ(answer(kRestore), ok("02 00 00 01"));
  EXPECT_EQ(answer(kUnlock), ok());
  EXPECT_TRUE(adapter.writeProtected);
  EXPECT_FALSE(adapter.systemLocked);
  EXPECT_FALSE(adapter.writePosition.has_value());
}

// Codes tell the stage: 10 while unlocked, 11 locked but protected, 13 erased without an address,
// 12 addressed without an erase.
TEST_F(Firmware, WriteSequenceOutOfOrderAnswersAnErrorAndChangesNothing) {
  // Unlocked: no write command is taken.
  for (const auto& command : {kLift, kErase, kAssign, dataBlock(1, 0)})
    EXPECT_EQ(answer(command), error("10 00 00 00"));
  // Locked but protected.
  EXPECT_EQ(answer(kLock), ok("02 00 00 01"));
  for (const auto& command : {kErase, kAssign, dataBlock(1, 0)})
    EXPECT_EQ(answer(command), error("11 00 00 00"));
  // Taken after the refused commands; the check at the end shows only the later erase changed the
  // page.
  const auto before = adapter.eeprom;
  // Unprotected and erased, but no address yet.
  EXPECT_EQ(answer(kLift), ok());
  EXPECT_EQ(answer(kErase), ok());
  EXPECT_EQ(answer(dataBlock(1, 0)), error("13 00 00 00"));
  // A new lock starts over: the address alone is not enough without an erase.
  EXPECT_EQ(answer(kUnlock), ok());
  EXPECT_EQ(answer(kLock), ok("02 00 00 01"));
  EXPECT_EQ(answer(kAssign), ok());
  EXPECT_EQ(answer(dataBlock(1, 0)), error("12 00 00 00"));
  EXPECT_NE(adapter.eeprom, before);  // the erase did its work
}

// 56 + 56 = 112 bytes; five more units would reach 132 past 128, and four reach 128 exactly.
TEST_F(Firmware, WritePastTheSettingsPageIsRefused) {
  openForWriting();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(answer(dataBlock(14, 0)), ok());  // 112 of 128 bytes
  EXPECT_EQ(answer(dataBlock(5, 0)), error("04 00 00 00"));
  EXPECT_EQ(answer(dataBlock(4, 0)), ok());
  EXPECT_EQ(adapter.writePosition, 128u);
}

// The count is per command: the adapter info call does not count, so the second ReadEscType call
// fails, and the spent fault is removed.
TEST_F(Firmware, AFaultStrikesTheNthMatchingCommandOnce) {
  failNth(adapter, link::CommandCode::ReadEscType, 2, FaultKind::ErrorReply, 0x0102);
  EXPECT_EQ(send(report("01 08 00 00")).outcome, Exchange::Outcome::Reply);
  EXPECT_EQ(send(report("01 22 00 00")).reply[1], 0x00);
  EXPECT_EQ(answer(report("01 22 00 00")), error("02 01 00 00"));
  EXPECT_EQ(send(report("01 22 00 00")).reply[1], 0x00);
  EXPECT_TRUE(adapter.faults.empty());
}

// The error code each of four ReadEscType calls answers with; 0 for an ordinary reply.
std::vector<std::uint32_t> escTypeErrors(SimulatedAdapter& adapter) {
  // reply[1] is FF for an error and the code's low byte sits in reply[4].
  std::vector<std::uint32_t> codes;
  for (int call = 0; call < 4; ++call) {
    const Exchange e = runAdapterCommand(adapter, report("01 22 00 00"), kReportLength);
    codes.push_back(e.reply[1] == 0xFF ? e.reply[4] : 0u);
  }
  return codes;
}

// Faults on one command all count the same calls whatever the order they were added in.
TEST_F(Firmware, EveryFaultOnACommandCountsEachCall) {
  failNth(adapter, link::CommandCode::ReadEscType, 3, FaultKind::ErrorReply, 0x33);
  failNth(adapter, link::CommandCode::ReadEscType, 1, FaultKind::ErrorReply, 0x11);
  EXPECT_EQ(escTypeErrors(adapter), (std::vector<std::uint32_t>{0x11, 0, 0x33, 0}));
  EXPECT_TRUE(adapter.faults.empty());
}

// Both aim at call 2; the first added answers it and the other is used up without striking.
TEST_F(Firmware, OfTwoFaultsStrikingTogetherTheFirstAddedWins) {
  failNth(adapter, link::CommandCode::ReadEscType, 2, FaultKind::ErrorReply, 0x21);
  failNth(adapter, link::CommandCode::ReadEscType, 2, FaultKind::ErrorReply, 0x22);
  // The second one's strike is spent on the same call: it does not wait for the next.
  EXPECT_EQ(escTypeErrors(adapter), (std::vector<std::uint32_t>{0, 0x21, 0, 0}));
  EXPECT_TRUE(adapter.faults.empty());
}

TEST_F(Firmware, ALaterFaultStillCountsBehindALastingOne) {
  // count 0 keeps the fault, and skip 2 lets two calls pass, so it strikes from call 3 while the
  // one-time fault takes call 2.
  Fault lasting;
  lasting.command = link::CommandCode::ReadEscType;
  lasting.errorCode = 0x44;
  lasting.skip = 2;
  lasting.count = 0;
  adapter.faults.push_back(lasting);
  failNth(adapter, link::CommandCode::ReadEscType, 2, FaultKind::ErrorReply, 0x55);
  EXPECT_EQ(escTypeErrors(adapter), (std::vector<std::uint32_t>{0, 0x55, 0x44, 0x44}));
}

// count 0 keeps the fault after each strike.
TEST_F(Firmware, ALastingFaultStrikesEveryTime) {
  Fault fault;
  fault.command = link::CommandCode::GetAdapterInfo;
  fault.kind = FaultKind::NoAnswer;
  fault.count = 0;
  adapter.faults.push_back(fault);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(send(report("01 08 00 00")).outcome, Exchange::Outcome::NoAnswer);
}

TEST_F(Firmware, FaultsThatStopACommandLeaveTheStateAlone) {
  struct Case {
    FaultKind kind;
    Exchange::Outcome outcome;
    std::string reply;  // empty when nothing comes back
    std::uint32_t osError;
  };
  // Each kind stops the lock: error code, ok without the lock's 01 echo, a failed write with EIO
  // and no reply, or no answer.
  const Case cases[] = {
      {FaultKind::ErrorReply, Exchange::Outcome::Reply, error("55 00 00 00"), 0},
      {FaultKind::MissingEcho, Exchange::Outcome::Reply, ok("02 00 00 00"), 0},
      {FaultKind::WriteFails, Exchange::Outcome::WriteFails, "", EIO},
      {FaultKind::NoAnswer, Exchange::Outcome::NoAnswer, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    adapter = sampleAdapter();
    failNth(adapter, link::CommandCode::SystemLock, 1, c.kind, 0x55);
    const Exchange e = send(kLock);
    EXPECT_FALSE(adapter.systemLocked);
    EXPECT_EQ(e.outcome, c.outcome);
    EXPECT_EQ(hexFromBytes(e.reply), c.reply);
    EXPECT_EQ(e.osError, c.osError);
  }
}

// The restore answers 00 instead of 01 and the page stays unprotected.
TEST_F(Firmware, AMissingEchoOfARestoreIsAZero) {
  openForWriting();
  failNth(adapter, link::CommandCode::FlashWriteProtect, 1, FaultKind::MissingEcho);
  EXPECT_EQ(answer(kRestore), ok("02 00 00 00"));
  EXPECT_FALSE(adapter.writeProtected);
}

// The read of the answer fails, yet the lock has already taken effect.
TEST_F(Firmware, AnUnreadableAnswerStillActs) {
  failNth(adapter, link::CommandCode::SystemLock, 1, FaultKind::ReadFails);
  const Exchange e = send(kLock);
  EXPECT_EQ(e.outcome, Exchange::Outcome::ReadFails);
  EXPECT_TRUE(adapter.systemLocked);
}

TEST_F(Firmware, ShortInputReportsCarryWhatFits) {
  // The reply is cut to the input report's length; 0 gives no bytes at all.
  const Exchange e = send(report("01 22 00 00"), 20);
  ASSERT_EQ(e.reply.size(), 20u);
  EXPECT_EQ(e.reply[0], 2);
  EXPECT_EQ(send(report("01 22 00 00"), 0).reply.size(), 0u);
}

// The expected bytes are those the sample is built with; eeprom[80] is the first byte past them
// still erased to 0xFF.
TEST(SampleAdapter, HoldsAReadyTalonWithAValidStandardBlock) {
  const SimulatedAdapter a = sampleAdapter();
  EXPECT_TRUE(a.escReady());
  EXPECT_EQ(hexFromBytes(std::span(a.escTypeRecord).first(8)), "a0 80 0c 00 02 01 00 00");
  EXPECT_EQ(hexFromBytes(std::span(a.escDescriptor).first(6)), "00 00 01 04 03 00");
  EXPECT_EQ(hexFromBytes(std::span(a.eeprom).first(4)), "50 00 00 04");
  EXPECT_EQ(a.eeprom[80], 0xFF);
  EXPECT_TRUE(a.writeProtected);
  EXPECT_FALSE(a.systemLocked);
}

}  // namespace
}  // namespace trimwerk::sim
