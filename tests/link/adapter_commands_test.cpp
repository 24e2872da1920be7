/*
 * Checks the adapter command functions against a scripted device that records each output report
 * it is sent and hands back queued input reports. Each test gets a session from sessionOn, which
 * also points a local pointer at the scripted device behind it. The test runs one or more
 * commands, then inspects the written reports, the reads and looks the device saw, and the result
 * code. The cases cover the exact bytes of every command's output report and how each command
 * turns a reply's status, code and echo into its result. They also cover how reply data is
 * unpacked little-endian, which argument and report-length checks refuse to send anything, and the
 * drain, timeout and pause steps around each exchange.
 */
#include "link/adapter_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/hex.h"
#include "support/scripted_device.h"

namespace trimwerk::link {
namespace {

using testing::bytesFromHex;
using testing::hexFromBytes;
using testing::ScriptedDevice;
using testing::sessionOn;

// A report image typed as its leading bytes; the rest of the `length` bytes are zero.
std::vector<std::uint8_t> report(std::string_view leading, std::size_t length = 60) {
  // Padding with zeros to `length` makes the image as long as a whole report, so short hex rows
  // can be compared with what is written or read. For example, report("01 08") is 01 08 followed
  // by 58 zero bytes.
  auto bytes = bytesFromHex(leading);
  bytes.resize(length, 0);
  return bytes;
}

// Gives bytes 0, 1, 2, … n-1, wrapping past 255, so each data byte can be told apart where it
// lands in the output report.
std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

using Command = std::function<int(AdapterSession&)>;

// One of each command with arguments that need no further set-up.
const std::vector<std::pair<const char*, Command>>& allCommands() {
  // Built once and returned by reference. The order matters:
  // AnswerShorterThanWhatTheCommandReadsIsNotRead pairs each entry by index with its reply length
  // and checks the names match.
  static const std::vector<std::pair<const char*, Command>> commands = {
      {"GetAdapterInfo",
       [](AdapterSession& s) {
         AdapterInfo info;
         return getAdapterInfo(s, info);
       }},
      {"ReadAdapterFlash",
       [](AdapterSession& s) {
         AdapterFlashInfo words;
         return readAdapterFlash(s, words);
       }},
      {"SystemLock", [](AdapterSession& s) { return systemLock(s, 1); }},
      {"WriteDataBlock",
       [](AdapterSession& s) {
         const auto chunk = counting(48);
         return writeDataBlock(s, chunk, 12);
       }},
      {"ReadEeprom",
       [](AdapterSession& s) {
         std::array<std::uint8_t, 32> destination{};
         return readEeprom(s, kEscInfoAddress, 32, destination);
       }},
      {"EraseEepromPage", [](AdapterSession& s) { return eraseEepromPage(s, nullptr); }},
      {"AssignWriteAddress", [](AdapterSession& s) { return assignWriteAddress(s); }},
      {"FlashWriteProtect", [](AdapterSession& s) { return flashWriteProtect(s, 0); }},
      {"ReadEscType",
       [](AdapterSession& s) {
         std::array<std::uint8_t, kEscTypeRecordSize> record{};
         return readEscType(s, record);
       }},
  };
  return commands;
}

struct OutputCase {
  const char* name;
  Command run;
  const char* expected;  // leading bytes of the 60-byte output report
  // PrintTo makes gtest show a failing parameter by its case name instead of dumping the whole
  // struct.
  friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class OutputReport : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputReport, CarriesEveryByteOfTheCommandsRow) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  EXPECT_EQ(GetParam().run(session), kCommandOk);
  ASSERT_EQ(device->written.size(), 1u);
  // Comparing hex text rather than vectors makes a failure print both reports as readable bytes.
  // Asserting one written report shows that no command sends a second one.
  EXPECT_EQ(hexFromBytes(device->written[0]), hexFromBytes(report(GetParam().expected)));
}

// In WriteDataBlockTwelveUnits the third byte 30 is 48, which is four bytes per unit times 12, and
// the 48 counting bytes follow. With 14 units it is 38, which is 56. ReadEepromChunk shows the
// length 28 (1C) and the address 52 (34), each as a little-endian 32-bit field. SystemLock and
// FlashWriteProtect send their argument as the flag 00 or 01, so 7 and 2 both become 01.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputReport,
    ::testing::Values(
        OutputCase{"GetAdapterInfo",
                   [](AdapterSession& s) {
                     AdapterInfo info;
                     return getAdapterInfo(s, info);
                   },
                   "01 08 00 00"},
        OutputCase{"ReadAdapterFlash",
                   [](AdapterSession& s) {
                     AdapterFlashInfo words;
                     return readAdapterFlash(s, words);
                   },
                   "01 0A 0C 00 00 FC 01 08"},
        OutputCase{"SystemLockSet", [](AdapterSession& s) { return systemLock(s, 1); },
                   "01 0B 01 01"},
        OutputCase{"SystemLockRelease", [](AdapterSession& s) { return systemLock(s, 0); },
                   "01 0B 01 00"},
        OutputCase{"SystemLockAnyNonZeroIsOne", [](AdapterSession& s) { return systemLock(s, 7); },
                   "01 0B 01 01"},
        OutputCase{"WriteDataBlockTwelveUnits",
                   [](AdapterSession& s) { return writeDataBlock(s, counting(48), 12); },
                   "01 1C 30 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 "
                   "16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E "
                   "2F"},
        OutputCase{"WriteDataBlockFourteenUnits",
                   [](AdapterSession& s) { return writeDataBlock(s, counting(56), 14); },
                   "01 1C 38 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 "
                   "16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E "
                   "2F 30 31 32 33 34 35 36 37"},
        // The length byte may count fewer bytes than the chunk carries.
        OutputCase{"WriteDataBlockFewerUnitsThanChunk",
                   [](AdapterSession& s) { return writeDataBlock(s, counting(6), 1); },
                   "01 1C 04 00 00 01 02 03 04 05"},
        OutputCase{"ReadEepromDescriptor",
                   [](AdapterSession& s) {
                     std::array<std::uint8_t, 32> d{};
                     return readEeprom(s, kEscInfoAddress, 32, d);
                   },
                   "01 1D 08 00 20 00 00 00 E0 FF FF FF"},
        OutputCase{"ReadEepromChunk",
                   [](AdapterSession& s) {
                     std::array<std::uint8_t, 28> d{};
                     return readEeprom(s, 52, 28, d);
                   },
                   "01 1D 08 00 1C 00 00 00 34 00 00 00"},
        OutputCase{"EraseEepromPage", [](AdapterSession& s) { return eraseEepromPage(s, nullptr); },
                   "01 1E 04 00 E7 94 2D 6B"},
        OutputCase{"AssignWriteAddress", [](AdapterSession& s) { return assignWriteAddress(s); },
                   "01 1F 09 01 00 00 00 00 E7 94 2D 6B"},
        OutputCase{"FlashWriteProtectLift",
                   [](AdapterSession& s) { return flashWriteProtect(s, 0); }, "01 20 01 00"},
        OutputCase{"FlashWriteProtectRestore",
                   [](AdapterSession& s) { return flashWriteProtect(s, 2); }, "01 20 01 01"},
        OutputCase{"ReadEscType",
                   [](AdapterSession& s) {
                     std::array<std::uint8_t, kEscTypeRecordSize> r{};
                     return readEscType(s, r);
                   },
                   "01 22 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputReport, IsSentAtTheAdaptersOutputReportLength) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  // The session's output report length decides how many bytes go out, so the same erase row is
  // padded to 52 bytes here instead of 60.
  session.outputReportLength = 52;
  EXPECT_EQ(eraseEepromPage(session, nullptr), kCommandOk);
  ASSERT_EQ(device->written.size(), 1u);
  EXPECT_EQ(hexFromBytes(device->written[0]), hexFromBytes(report("01 1E 04 00 E7 94 2D 6B", 52)));
}

// One reply and the result its command must make of it. The reply text is padded to 60 bytes like
// the output rows.
struct JudgeCase {
  const char* name;
  Command run;
  const char* reply;
  int expected;
  friend void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyJudging : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(ReplyJudging, GivesTheCommandResultOfTheCommandsRule) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  // A single queued reply: the command writes its report, then reads this as its answer.
  device->replies.push_back(report(GetParam().reply));
  EXPECT_EQ(GetParam().run(session), GetParam().expected);
}

// Short named wrappers for the reply cases. Note that restore passes 1 here, while
// FlashWriteProtectRestore above passes 2.
int readEepromFour(AdapterSession& s) {
  std::array<std::uint8_t, 4> d{};
  return readEeprom(s, 0, 4, d);
}
int readTypeRecord(AdapterSession& s) {
  std::array<std::uint8_t, kEscTypeRecordSize> r{};
  return readEscType(s, r);
}
int writeOneChunk(AdapterSession& s) {
  return writeDataBlock(s, counting(48), 12);
}
int adapterInfo(AdapterSession& s) {
  AdapterInfo info;
  return getAdapterInfo(s, info);
}
int adapterFlash(AdapterSession& s) {
  AdapterFlashInfo words;
  return readAdapterFlash(s, words);
}
int erase(AdapterSession& s) {
  return eraseEepromPage(s, nullptr);
}
int assign(AdapterSession& s) {
  return assignWriteAddress(s);
}
int lift(AdapterSession& s) {
  return flashWriteProtect(s, 0);
}
int restore(AdapterSession& s) {
  return flashWriteProtect(s, 1);
}
int lock(AdapterSession& s) {
  return systemLock(s, 1);
}
int unlock(AdapterSession& s) {
  return systemLock(s, 0);
}

// The bytes 34 12 78 56 read as a little-endian u32 give 0x56781234, which stays positive as an
// int. FF FF FF FF gives -1, as in EraseCodeAllOnesIsMinusOne.
constexpr int kCode56781234 = static_cast<int>(0x56781234u);

// Each reply begins 02, then a status byte where 00 means no error and FF an error. The fourth
// byte is the echoed flag for the two flag commands, and the code starts at the fifth byte. The
// same 34 12 78 56 gives 0x1234 to the two reads, which take only two code bytes, and 0x56781234
// to the others.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyJudging,
    ::testing::Values(
        // Error replies: u16 codes for the two reads, u32 codes for the others.
        JudgeCase{"ReadEepromU16Code", readEepromFour, "02 FF 00 00 34 12 78 56", 0x1234},
        JudgeCase{"ReadEscTypeU16Code", readTypeRecord, "02 FF 00 00 34 12 78 56", 0x1234},
        JudgeCase{"WriteDataBlockU32Code", writeOneChunk, "02 FF 00 00 34 12 78 56", kCode56781234},
        JudgeCase{"EraseU32Code", erase, "02 FF 00 00 34 12 78 56", kCode56781234},
        JudgeCase{"AssignU32Code", assign, "02 FF 00 00 34 12 78 56", kCode56781234},
        JudgeCase{"EraseCodeAllOnesIsMinusOne", erase, "02 FF 00 00 FF FF FF FF", -1},
        JudgeCase{"ReadEepromCodeFFFF", readEepromFour, "02 FF 00 00 FF FF FF FF", 0xFFFF},
        // FlashWriteProtect: status first, then the echo.
        JudgeCase{"ProtectStatusBeforeEcho", lift, "02 FF 00 01 34 12 78 56", kCode56781234},
        JudgeCase{"ProtectEchoMissing", lift, "02 00 00 01", kFlagMismatch},
        JudgeCase{"ProtectEchoed", lift, "02 00 00 00", kCommandOk},
        JudgeCase{"ProtectRestoreEchoed", restore, "02 00 00 01", kCommandOk},
        JudgeCase{"ProtectRestoreEchoMissing", restore, "02 00 00 00", kFlagMismatch},
        // SystemLock: the echo alone, whatever the status byte holds.
        JudgeCase{"LockEchoedDespiteErrorStatus", lock, "02 FF 00 01 34 12 78 56", kCommandOk},
        JudgeCase{"LockEchoMissing", lock, "02 00 00 00", kFlagMismatch},
        JudgeCase{"LockErrorReplyWithoutEcho", lock, "02 FF 00 00 34 12", kFlagMismatch},
        JudgeCase{"UnlockEchoMissing", unlock, "02 00 00 01", kFlagMismatch},
        // The two information commands take every reply as data.
        JudgeCase{"AdapterInfoTakesErrorStatus", adapterInfo, "02 FF 00 00 34 12", kCommandOk},
        JudgeCase{"AdapterFlashTakesErrorStatus", adapterFlash, "02 FF 00 00 34 12", kCommandOk},
        // A status without error leaves a code in the data alone.
        JudgeCase{"NoErrorStatus", erase, "02 00 00 00 34 12 78 56", kCommandOk},
        // An error reply whose code is 0 still refused the command.
        JudgeCase{"ReadEepromCodeZero", readEepromFour, "02 FF 00 00 00 00 78 56",
                  kErrorReplyWithoutCode},
        JudgeCase{"ReadEscTypeCodeZero", readTypeRecord, "02 FF 00 00 00 00",
                  kErrorReplyWithoutCode},
        JudgeCase{"WriteDataBlockCodeZero", writeOneChunk, "02 FF 00 00 00 00 00 00",
                  kErrorReplyWithoutCode},
        JudgeCase{"ProtectCodeZero", lift, "02 FF 00 00 00 00 00 00", kErrorReplyWithoutCode}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode byte 00 gives the normal layout of little-endian fields from byte 4. Here 03 00 becomes
// escStatus 3, 07 00 becomes 7, 05 03 01 00 becomes 0x00010305 and AA BB CC DD becomes 0xDDCCBBAA.
// The bootloader fields end up zero.
TEST(ReplyData, AdapterInfoInNormalMode) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 00 00 00 03 00 07 00 05 03 01 00 AA BB CC DD"));
  AdapterInfo info;
  info.bootByte4 = 9;  // left from an earlier answer: cleared
  ASSERT_EQ(getAdapterInfo(session, info), kCommandOk);
  EXPECT_EQ(info.mode, 0);
  EXPECT_EQ(info.escStatus, 3);
  EXPECT_EQ(info.escStatusAux, 7);
  EXPECT_EQ(info.adapterVersion, 0x00010305u);
  EXPECT_EQ(info.adapterAux, 0xDDCCBBAAu);
  EXPECT_EQ(info.bootByte4, 0);
  EXPECT_EQ(info.bootWord5, 0);
}

// Mode 01 reads a packed layout at odd offsets. Byte 4 stands alone, a u16 comes from bytes 5-6
// (11 22 33 gives 0x3322), u32s come from bytes 7-10 and 11-14, and byte 15 stands alone. The
// normal-mode fields stay zero.
TEST(ReplyData, AdapterInfoInBootloaderModeIsPacked) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 00 00 01 11 22 33 44 55 66 77 88 99 AA BB CC"));
  AdapterInfo info;
  ASSERT_EQ(getAdapterInfo(session, info), kCommandOk);
  EXPECT_EQ(info.mode, 1);
  EXPECT_EQ(info.bootByte4, 0x11);
  EXPECT_EQ(info.bootWord5, 0x3322);
  EXPECT_EQ(info.bootDword7, 0x77665544u);
  EXPECT_EQ(info.bootDword11, 0xBBAA9988u);
  EXPECT_EQ(info.bootByte15, 0xCC);
  EXPECT_EQ(info.escStatus, 0);
  EXPECT_EQ(info.adapterVersion, 0u);
}

// Three little-endian u32 fields from byte 4: 01 00 00 00 gives 1, 02 03 00 00 gives 0x0302, and
// 04 05 06 07 gives 0x07060504.
TEST(ReplyData, AdapterFlashGivesThreeWords) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 00 00 00 01 00 00 00 02 03 00 00 04 05 06 07"));
  AdapterFlashInfo words{};
  ASSERT_EQ(readAdapterFlash(session, words), kCommandOk);
  EXPECT_EQ(words, (AdapterFlashInfo{1, 0x0302, 0x07060504}));
}

// Only the four bytes asked for are copied, starting at reply byte 4. The trailing EE bytes of the
// reply and the last two destination bytes, preset to 0x77, show that nothing past the length is
// touched.
TEST(ReplyData, ReadEepromFillsExactlyTheLengthAsked) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 00 00 00 50 00 04 01 EE EE"));
  std::array<std::uint8_t, 6> destination;
  destination.fill(0x77);
  ASSERT_EQ(readEeprom(session, 0, 4, destination), kCommandOk);
  EXPECT_EQ(hexFromBytes(destination), "50 00 04 01 77 77");
}

// The error reply yields its u16 code 0x1234, and no reply byte reaches the destination.
TEST(ReplyData, FailedReadLeavesTheDestinationAlone) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 FF 00 00 34 12 00 00"));
  std::array<std::uint8_t, 4> destination;
  destination.fill(0x77);
  ASSERT_EQ(readEeprom(session, 0, 4, destination), 0x1234);
  EXPECT_EQ(hexFromBytes(destination), "77 77 77 77");
}

TEST(ReplyData, ReadEscTypeTakesBytes4To43) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  auto reply = report("02 00 00 00");
  // Fills bytes 4 to 59 with 0x80, 0x81, …. A last record byte of 0x80 + 39 means the record holds
  // reply bytes 4 through 43, and the bytes after it are ignored.
  for (std::size_t i = 0; i < reply.size() - 4; ++i)
    reply[4 + i] = static_cast<std::uint8_t>(0x80 + i);
  device->replies.push_back(reply);
  std::array<std::uint8_t, kEscTypeRecordSize> record{};
  ASSERT_EQ(readEscType(session, record), kCommandOk);
  EXPECT_EQ(record.front(), 0x80);
  EXPECT_EQ(record.back(), 0x80 + 39);
}

// The word is handed out only when a pointer is passed: 78 56 34 12 gives 0x12345678. The second
// call uses the default and must still succeed. Each call consumes one reply, so two are queued.
TEST(ReplyData, AssignWriteAddressHandsOverItsWordWhenAsked) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->replies.push_back(report("02 00 00 00 78 56 34 12"));
  device->replies.push_back(report("02 00 00 00 78 56 34 12"));
  std::uint32_t word = 0;
  EXPECT_EQ(assignWriteAddress(session, &word), kCommandOk);
  EXPECT_EQ(word, 0x12345678u);
  EXPECT_EQ(assignWriteAddress(session), kCommandOk);
}

// A default-constructed session has no device behind it, so every command must return kNoAdapter
// before any I/O.
TEST(NoAdapter, EveryCommandGivesMinusOneWithoutIo) {
  for (const auto& [name, run] : allCommands()) {
    AdapterSession empty;
    EXPECT_EQ(run(empty), kNoAdapter) << name;
  }
}

TEST(NoAdapter, ReportLengthsOutsideTheBuffersSendNothing) {
  // 51 and 61 lie just outside 52 and 60, the lengths the other tests use successfully. 0 and 64
  // are refused too, and no report is written for any of them.
  for (std::uint32_t length : {0u, 51u, 61u, 64u}) {
    for (const auto& [name, run] : allCommands()) {
      ScriptedDevice* device;
      AdapterSession session = sessionOn(device, length);
      EXPECT_EQ(run(session), kNoAdapter) << name << " at " << length;
      EXPECT_TRUE(device->written.empty()) << name << " at " << length;
    }
  }
}

TEST(Arguments, WriteDataBlockOfMoreThanFourteenUnitsSendsNothing) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  // Fifteen units exceed the fourteen-unit limit, even though the chunk holds only 56 bytes.
  EXPECT_EQ(writeDataBlock(session, counting(56), 15), kNoAdapter);
  // A 57-byte chunk is refused even at the unit limit, so the chunk length is checked on its own.
  EXPECT_EQ(writeDataBlock(session, counting(57), 14), kNoAdapter);
  EXPECT_TRUE(device->written.empty());
}

TEST(Arguments, WriteDataBlockOfMoreUnitsThanTheOutputReportCarriesSendsNothing) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device, 52);
  // 4 + 4 x 13 = 56 and 4 + 4 x 14 = 60 bytes do not fit a 52-byte report.
  EXPECT_EQ(writeDataBlock(session, counting(56), 14), kNoAdapter);
  EXPECT_EQ(writeDataBlock(session, counting(52), 13), kNoAdapter);
  EXPECT_TRUE(device->written.empty());
  // Twelve units fill it exactly.
  EXPECT_EQ(writeDataBlock(session, counting(48), 12), kCommandOk);
  ASSERT_EQ(device->written.size(), 1u);
  // The expected text is lower-case because it is compared directly with hexFromBytes output. The
  // other tests pass both sides through hexFromBytes, so there the case of the typed rows does not
  // matter.
  EXPECT_EQ(hexFromBytes(device->written[0]),
            "01 1c 30 00 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 "
            "18 19 1a 1b 1c 1d 1e 1f 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f");
}

TEST(Arguments, ReadEepromLongerThanTheReplySendsNothing) {
  std::array<std::uint8_t, 60> destination{};
  {
    ScriptedDevice* device;
    AdapterSession session = sessionOn(device);
    // With 60-byte reports, 56 is the longest read the reply carries, since 4 + 56 = 60, so 57 is
    // refused.
    EXPECT_EQ(readEeprom(session, 0, 57, destination), kNoAdapter);
    // The largest u32 length is refused as well, and nothing is written for either call.
    EXPECT_EQ(readEeprom(session, 0, 0xFFFFFFFF, destination), kNoAdapter);
    EXPECT_TRUE(device->written.empty());
    EXPECT_EQ(readEeprom(session, 0, 56, destination), kCommandOk);
  }
  {
    ScriptedDevice* device;
    AdapterSession session = sessionOn(device, 52);
    // With 52-byte reports the limit drops to 48, since 4 + 48 = 52.
    EXPECT_EQ(readEeprom(session, 0, 49, destination), kNoAdapter);
    EXPECT_TRUE(device->written.empty());
    EXPECT_EQ(readEeprom(session, 0, 48, destination), kCommandOk);
  }
}

TEST(Arguments, ReadEepromLongerThanTheDestinationSendsNothing) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  std::array<std::uint8_t, 3> destination{};
  // The destination's size also bounds the read: four bytes into a three-byte array is refused
  // before anything is written.
  EXPECT_EQ(readEeprom(session, 0, 4, destination), kNoAdapter);
  EXPECT_TRUE(device->written.empty());
}

// readTimeouts records each read, so an empty list shows that no command reads after a failed
// write.
TEST(Transport, UnwrittenReportGivesMinusTwoAndNoRead) {
  for (const auto& [name, run] : allCommands()) {
    ScriptedDevice* device;
    AdapterSession session = sessionOn(device);
    device->writeFails = true;
    // ReadAdapterFlash alone is expected to give kNoAdapter rather than kReportNotWritten when the
    // write fails.
    const int expected =
        std::string_view(name) == "ReadAdapterFlash" ? kNoAdapter : kReportNotWritten;
    EXPECT_EQ(run(session), expected) << name;
    EXPECT_TRUE(device->readTimeouts.empty()) << name;
  }
}

TEST(Transport, FailedOrTimedOutReadGivesMinusThree) {
  // Both a failed and a timed-out read map to kReportNotRead for every command.
  for (HidReadResult outcome : {HidReadResult::Failed, HidReadResult::TimedOut}) {
    for (const auto& [name, run] : allCommands()) {
      ScriptedDevice* device;
      AdapterSession session = sessionOn(device);
      device->readOutcome = outcome;
      EXPECT_EQ(run(session), kReportNotRead) << name;
    }
  }
}

TEST(Transport, EveryReadIsBoundedByFiveSeconds) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  // One shared session runs every command once. Each command issues exactly one read, so the
  // recorded count equals the number of commands.
  for (const auto& [name, run] : allCommands())
    run(session);
  ASSERT_EQ(device->readTimeouts.size(), allCommands().size());
  for (auto timeout : device->readTimeouts)
    EXPECT_EQ(timeout, std::chrono::milliseconds(5000));
}

TEST(Transport, ReportsWaitingBeforeACommandAreDroppedNotTakenForItsAnswer) {
  // A late error reply from an earlier command, and a report meant for another reader.
  for (const auto& [name, run] : allCommands()) {
    ScriptedDevice* device;
    AdapterSession session = sessionOn(device);
    device->waiting.push_back(report("02 FF 00 00 34 12 00 00"));
    device->waiting.push_back(report("02 00 00 01 AA BB CC DD"));
    // Its own answer: status 0, the flag of SystemLock(1) and FlashWriteProtect(0) echoed.
    device->replies.push_back(
        report(std::string_view(name) == "SystemLock" ? "02 00 00 01" : "02 00 00 00"));
    EXPECT_EQ(run(session), kCommandOk) << name;
    // Every check for a waiting report counts as a look: two looks take the stale reports away, a
    // third finds none, and only then is the command's own reply read.
    EXPECT_EQ(device->looks, 3) << name << ": two dropped, then none left";
    EXPECT_TRUE(device->waiting.empty()) << name << ": its own answer was read";
  }
}

TEST(Transport, DrainingStopsAfterSixtyFourWaitingReports) {
  // An adapter that floods the link cannot hold the program in the drain.
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  for (int i = 0; i < 100; ++i)
    device->waiting.push_back(report("02 FF 00 00 34 12 00 00"));
  // Draining stops after 64 looks, leaving 36 reports waiting. The command is still written, and
  // its read takes the next waiting error report, so the result is that report's code 0x1234.
  EXPECT_EQ(eraseEepromPage(session, nullptr), 0x1234);
  EXPECT_EQ(device->looks, 64);
  EXPECT_EQ(device->written.size(), 1u);
}

// Each command with the number of answer bytes it reads, report ID included.
struct ReplyNeed {
  const char* command;
  std::size_t bytes;
};

TEST(Transport, AnswerShorterThanWhatTheCommandReadsIsNotRead) {
  // ReadEeprom needs 36 bytes, which is 4 + 32, and ReadEscType needs 44, which is 4 + 40 record
  // bytes.
  const std::vector<ReplyNeed> needs = {
      {"GetAdapterInfo", 16},    {"ReadAdapterFlash", 16}, {"SystemLock", 4},
      {"WriteDataBlock", 8},     {"ReadEeprom", 36},       {"EraseEepromPage", 8},
      {"AssignWriteAddress", 8}, {"FlashWriteProtect", 8}, {"ReadEscType", 44},
  };
  ASSERT_EQ(needs.size(), allCommands().size());
  for (std::size_t i = 0; i < needs.size(); ++i) {
    const auto& [name, run] = allCommands()[i];
    ASSERT_STREQ(name, needs[i].command);
    // Status 0 and the flag echoed (SystemLock(1), FlashWriteProtect(0)), as far as it reaches.
    const char* answer = std::string_view(name) == "SystemLock" ? "02 00 00 01" : "02 00 00 00";
    // Both one byte short and a bare three-byte report give kReportNotRead. Only the full length
    // succeeds.
    for (const std::size_t length : {needs[i].bytes - 1, std::size_t{3}}) {
      ScriptedDevice* device;
      AdapterSession session = sessionOn(device);
      device->replies.push_back(report(answer, length));
      EXPECT_EQ(run(session), kReportNotRead) << name << " answered with " << length << " bytes";
    }
    ScriptedDevice* device;
    AdapterSession session = sessionOn(device);
    device->replies.push_back(report(answer, needs[i].bytes));
    EXPECT_EQ(run(session), kCommandOk) << name << " answered in full";
  }
}

TEST(Transport, EraseWaitsOneSecondBetweenWriteAndRead) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  std::vector<std::string> trace;
  device->trace = &trace;
  const PauseFunction pause = [&trace](std::chrono::milliseconds d) {
    trace.push_back("pause " + std::to_string(d.count()));
  };
  EXPECT_EQ(eraseEepromPage(session, pause), kCommandOk);
  // The trace fixes the order: a look for waiting reports, the write, the one-second pause, then
  // the read. The injected pause only records its length, so no real wait happens.
  EXPECT_EQ(trace, (std::vector<std::string>{"look", "write", "pause 1000", "read"}));
}

TEST(Transport, EraseWhoseReportIsNotWrittenDoesNotWait) {
  ScriptedDevice* device;
  AdapterSession session = sessionOn(device);
  device->writeFails = true;
  int pauses = 0;
  EXPECT_EQ(eraseEepromPage(session, [&pauses](std::chrono::milliseconds) { ++pauses; }),
            kReportNotWritten);
  // A failed write returns at once, and the pause function is never called.
  EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace trimwerk::link
