/*
 * Drives the parameter-block read and write against a simulated adapter and checks the exact
 * reports sent, the pauses taken, the progress steps and the boxes shown. Each test builds on the
 * BlockTransfer fixture. connect() opens a session and clears the recorded history, so only the
 * transfer under test is compared. fillCountingBlock gives a block whose bytes are easy to find in
 * the hex of the reports, and failureText checks the shape of the two-box failure report. Faults
 * are injected into the simulated adapter per command and occurrence, and parameterised suites run
 * one failure or one length per case.
 */
#include "link/block_transfer.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/adapter_commands.h"
#include "link/connection.h"
#include "link/link_fixture.h"
#include "params/checksum.h"
#include "res/text_id.h"

namespace trimwerk::link {
namespace {

using sim::FaultKind;
using testing::bytesFromHex;
using testing::hexFromBytes;
using testing::kInterruptedText;
using testing::reportHex;
using Words = std::vector<std::string>;
using std::chrono::milliseconds;

// Expected first line of the report when a read fails; the line with the error codes follows it
// after \r\n.
constexpr std::u16string_view kReadErrorText = u"Error when reading ESC EEPROMs";
// Shown alone when a transfer is tried without an open session; the test below compares it with no
// detail line appended.
constexpr std::u16string_view kLostText =
    u"The USB Connection between WAVEPUCK/TuneCUBE and PC was lost. To update the ESC do the "
    u"following:";

// "NN NN .." for the bytes first..last of a counting pattern (byte i holds i).
std::string countingHex(int first, int last) {
  std::vector<std::uint8_t> bytes;
  // countingHex(2, 4) collects the bytes 2, 3 and 4 and formats them through hexFromBytes; a first
  // greater than last collects nothing.
  for (int i = first; i <= last; ++i)
    bytes.push_back(static_cast<std::uint8_t>(i));
  return hexFromBytes(bytes);
}

// Joins n copies of byte with single spaces, so repeatHex("FF", 3) is "FF FF FF" and an n of 0
// gives an empty string; used for the padding at the end of the last write chunk.
std::string repeatHex(const char* byte, int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += std::string(i ? " " : "") + byte;
  return text;
}

// Fixture for every test here; ctx, state, transport, window and pauses are reached through
// LinkFixture.
class BlockTransfer : public testing::LinkFixture {
 protected:
  // An open session on the sample adapter, with no history.
  void connect() {
    plugAdapter();
    ASSERT_EQ(connectAdapter(ctx), kCommandOk);
    // Clearing history after the connect keeps the identification reports, pauses and window
    // events out of what each test compares, so sentReports() starts at the first transfer
    // command.
    forgetHistory();
  }

  // A block whose byte i is i, but for blockLength in bytes 0..1.
  void fillCountingBlock(std::uint16_t blockLength) {
    // The whole buffer is filled, not only blockLength bytes, so the FF padding seen in the last
    // write chunk shows that the write pads rather than sending buffer bytes beyond the length.
    auto bytes = state.block.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>(i);
    // The length overwrites bytes 0..1 after the fill, which is why the write reports carry the
    // counting pattern only from byte 2 on.
    state.block.set(params::field::blockLength, blockLength);
  }

  // The pauses taken so far, in ms, as "20 20 1000".
  std::string pausesTaken() const {
    // With no pauses the text is empty, matching the "" expected when the very first write command
    // fails.
    std::string text;
    for (const milliseconds pause : pauses)
      text += (text.empty() ? "" : " ") + std::to_string(pause.count());
    return text;
  }

  // The first box of a failure report, after checking the shape of the whole report.
  std::u16string failureText() {
    // The expected shape is one refresh, then two boxes; with any other box count the early return
    // gives an empty text, so the caller's comparison fails instead of indexing out of range.
    const auto messages = window.messages();
    EXPECT_EQ(window.sequence(), (Words{"refresh", "message", "message"}));
    if (messages.size() != 2)
      return {};
    for (const auto& m : messages) {
      EXPECT_EQ(m.caption, u"Communication error");
      EXPECT_EQ(m.icon, MessageIcon::Error);
      EXPECT_EQ(m.owner, MessageOwner::MainWindow);
    }
    // The second box holds the common interrupted-connection text; only the first box differs
    // between failures.
    EXPECT_EQ(messages[1].text, kInterruptedText);
    // A failure report is expected to end the session, so every test using this helper also checks
    // that the link was closed.
    EXPECT_FALSE(state.session.isOpen());
    return messages[0].text;
  }
};

TEST_F(BlockTransfer, ReadsAStandardBlockInThreeCommands) {
  connect();
  // 80 is the length the sample block announces. The three reads cover it as 0x04 + 0x30 + 0x1C =
  // 4 + 48 + 28 = 80 bytes, at offsets 0x00, 0x04 and 0x34.
  EXPECT_EQ(readParameterBlock(ctx), 80);
  EXPECT_EQ(sentReports(), (Words{reportHex("01 1D 08 00 04 00 00 00 00 00 00 00"),
                                  reportHex("01 1D 08 00 30 00 00 00 04 00 00 00"),
                                  reportHex("01 1D 08 00 1C 00 00 00 34 00 00 00")}));
  EXPECT_TRUE(std::equal(state.block.bytes().begin(), state.block.bytes().begin() + 80,
                         adapterAt().eeprom.begin()));
  // One 20 ms pause follows each of the three reads, the last one included.
  EXPECT_EQ(pauses, std::vector<milliseconds>(3, milliseconds(20)));
  // Progress starts at 0 of 3 before the first command and advances by one after each, ending at 3
  // of 3.
  EXPECT_EQ(window.progress(), (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(window.messages().empty());
  EXPECT_TRUE(state.session.isOpen());
}

TEST_F(BlockTransfer, ReadsAnExtendedBlockInThreeCommands) {
  plugAdapter();
  std::vector<std::uint8_t> image(92);
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(0xA0 + i);
  // Bytes 0..1 hold the little-endian length 92, making the image an extended block.
  image[0] = 92;
  image[1] = 0;
  params::EscParameterBlock checked;
  std::copy(image.begin(), image.end(), checked.bytes().begin());
  // storeChecksum works on an EscParameterBlock, so the image goes through one and its first 92
  // bytes, checksum included, are copied back before being stored.
  storeChecksum(checked);
  std::copy_n(checked.bytes().begin(), image.size(), image.begin());
  sim::storeInEeprom(adapterAt(), image);
  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  forgetHistory();

  // Only the last read changes, from 0x1C to 0x28 bytes: 4 + 48 + 40 = 92.
  EXPECT_EQ(readParameterBlock(ctx), 92);
  EXPECT_EQ(sentReports(), (Words{reportHex("01 1D 08 00 04 00 00 00 00 00 00 00"),
                                  reportHex("01 1D 08 00 30 00 00 00 04 00 00 00"),
                                  reportHex("01 1D 08 00 28 00 00 00 34 00 00 00")}));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), state.block.bytes().begin()));
  EXPECT_EQ(pauses.size(), 3u);
}

// A length as the ESC announces it, and as the user reads it.
struct LengthCase {
  std::uint16_t length;
  std::u16string_view shown;
  // Lets gtest label each parameterised case by its length instead of raw bytes; shown checks that
  // 65535 is printed unsigned.
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.length; }
};

class UnknownLength : public BlockTransfer, public ::testing::WithParamInterface<LengthCase> {};

// An erased or half-written page: only its header is read, the session stays open, the window
// keeps its block and the user is asked how the ESC gets valid settings again.
TEST_P(UnknownLength, IsReadAsItsHeaderAndOffersAWayBack) {
  plugAdapter();
  const std::uint16_t length = GetParam().length;
  // Little-endian length, then two more bytes; only these four bytes are stored in the page.
  std::vector<std::uint8_t> header = {static_cast<std::uint8_t>(length & 0xFF),
                                      static_cast<std::uint8_t>(length >> 8), 0x04, 0x01};
  sim::storeInEeprom(adapterAt(), header);
  ASSERT_EQ(connectAdapter(ctx), kCommandOk);
  // The window's block is made different from the ESC page, so the later equality check would
  // catch any bytes the stopped read copied in.
  fillCountingBlock(80);
  const params::EscParameterBlock before = state.block;
  forgetHistory();

  // Zero means no block was read; only the header command is sent, because a length other than 80
  // or 92 stops the read before the chunks.
  EXPECT_EQ(readParameterBlock(ctx), 0);
  EXPECT_EQ(sentReports().size(), 1u);
  // After the header read, the progress reports 1 of 1 instead of 1 of 3, closing the bar early.
  EXPECT_EQ(window.progress(), (std::vector<std::pair<int, int>>{{0, 3}, {1, 1}}));
  EXPECT_EQ(state.block, before);
  EXPECT_TRUE(state.session.isOpen());
  // The ESC is marked as holding no usable settings instead of reporting a communication failure:
  // no error box is shown and the session stays open.
  EXPECT_TRUE(state.settingsMissing);
  EXPECT_FALSE(state.escBlock.has_value());
  EXPECT_EQ(window.sequence(), (Words{"refresh", "question"}));
  const auto questions = window.questions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, u"ESC settings");
  EXPECT_TRUE(questions[0].text.starts_with(
      u"The ESC holds no valid settings: its settings page announces a block of " +
      std::u16string(GetParam().shown) + u" bytes (80 or 92 are possible)."));
  // No backup of this ESC type exists: defaults or nothing.
  EXPECT_EQ(questions[0].answers, (std::vector<std::u16string>{u"Load defaults", u"Not now"}));
}

// The cases lie on both sides of 80 and 92 and reach the extremes 0 and 65535; 4 is the size of
// the header alone.
INSTANTIATE_TEST_SUITE_P(Lengths, UnknownLength,
                         ::testing::Values(LengthCase{0, u"0"}, LengthCase{4, u"4"},
                                           LengthCase{79, u"79"}, LengthCase{84, u"84"},
                                           LengthCase{93, u"93"}, LengthCase{65535, u"65535"}));

TEST_F(BlockTransfer, ReadFailingAtAddress52LeavesTheWindowsBlockAlone) {
  connect();
  fillCountingBlock(80);
  const params::EscParameterBlock before = state.block;
  // Three reports are sent, so the failing read is the chunk at offset 0x34 = 52, answered with
  // adapter error 0x0BAD.
  sim::failNth(adapterAt(), CommandCode::ReadEeprom, 3, FaultKind::ErrorReply, 0x0BAD);
  EXPECT_EQ(readParameterBlock(ctx), 0);
  EXPECT_EQ(sentReports().size(), 3u);
  // The window's block keeps its counting bytes: the two chunks already read are not copied in
  // when a later one fails.
  EXPECT_EQ(state.block, before);
  EXPECT_EQ(failureText(),
            std::u16string(kReadErrorText) + u"\r\nSystem has error code 0x00000bad-0x00000000");
  // Progress is still driven to 3 of 3 after the failure.
  EXPECT_EQ(window.progress().back(), (std::pair<int, int>{3, 3}));
  // Only the two reads that succeeded are followed by a pause; none follows the failing one.
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(BlockTransfer, UnreadableAnswerShowsTheResultAndTheOsError) {
  connect();
  sim::Fault fault;
  fault.command = CommandCode::ReadEeprom;
  fault.kind = FaultKind::ReadFails;
  // osError returns as the second number of the detail line (0x13 becomes 0x00000013); the first
  // number is the read's own result code.
  fault.osError = 0x13;
  adapterAt().faults.push_back(fault);
  EXPECT_EQ(readParameterBlock(ctx), 0);
  EXPECT_EQ(failureText(),
            std::u16string(kReadErrorText) + u"\r\nSystem has error code 0xfffffffd-0x00000013");
}

TEST_F(BlockTransfer, WithoutSessionNeitherTransferSendsAnything) {
  // No connect() here, so no session is open; each transfer must fail with the lost-connection box
  // and touch neither the transport nor the progress.
  const std::function<bool()> transfers[] = {
      [this] { return readParameterBlock(ctx) != 0; },
      [this] { return writeEscBlock(ctx, state.block).written; },
  };
  for (const auto& transfer : transfers) {
    // History is cleared per transfer, so each check sees only its own boxes.
    forgetHistory();
    EXPECT_FALSE(transfer());
    EXPECT_EQ(failureText(), kLostText);  // no detail line, no instructions
    EXPECT_TRUE(transport.log().empty());
    EXPECT_TRUE(window.progress().empty());
  }
}

TEST_F(BlockTransfer, WritesAStandardBlockAsTwoChunks) {
  connect();
  fillCountingBlock(80);
  EXPECT_TRUE(writeEscBlock(ctx, state.block).written);
  // The order matches the failure table below: system lock, write protection, page erase, write
  // address, two data chunks, then write protection and lock again. The first chunk carries 48
  // bytes (0x30): the length 0x50 = 80 in bytes 0..1 and block bytes 2..47. The second carries the
  // remaining 80 - 48 = 32 bytes (0x20) and is filled to 48 with 16 bytes of FF.
  EXPECT_EQ(sentReports(),
            (Words{
                reportHex("01 0B 01 01"),
                reportHex("01 20 01 00"),
                reportHex("01 1E 04 00 E7 94 2D 6B"),
                reportHex("01 1F 09 01 00 00 00 00 E7 94 2D 6B"),
                reportHex("01 1C 30 00 50 00 " + countingHex(2, 47)),
                reportHex("01 1C 20 00 " + countingHex(48, 79) + " " + repeatHex("FF", 16)),
                reportHex("01 20 01 01"),
                reportHex("01 0B 01 00"),
            }));
  // The 1000 ms pause is the third, after the page erase; every other command is followed by 20
  // ms.
  EXPECT_EQ(pauses, (std::vector<milliseconds>{
                        milliseconds(20), milliseconds(20), milliseconds(1000), milliseconds(20),
                        milliseconds(20), milliseconds(20), milliseconds(20), milliseconds(20)}));
  // The success is the store's to tell, once the block has been read back.
  EXPECT_TRUE(window.messages().empty());
  // One progress step per command: 0 of 8 before the first and 8 of 8 after the last.
  EXPECT_EQ(window.progress(),
            (std::vector<std::pair<int, int>>{
                {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}}));
  EXPECT_TRUE(state.session.isOpen());
  // The ESC holds the block, the rest of its page erased, and is locked and protected again.
  const auto& far = adapterAt();
  EXPECT_TRUE(std::equal(far.eeprom.begin(), far.eeprom.begin() + 80, state.block.bytes().begin()));
  // Byte 80 reads FF because the page was erased before the write and the padding bytes are FF as
  // well.
  EXPECT_EQ(far.eeprom[80], 0xFF);
  // The closing pair of commands turns protection back on and releases the lock taken at the
  // start.
  EXPECT_TRUE(far.writeProtected);
  EXPECT_FALSE(far.systemLocked);
}

TEST_F(BlockTransfer, WritesAnExtendedBlockWithElevenUnitsInItsLastChunk) {
  connect();
  fillCountingBlock(92);
  EXPECT_TRUE(writeEscBlock(ctx, state.block).written);
  const Words sent = sentReports();
  ASSERT_EQ(sent.size(), 8u);
  // The length bytes now read 0x5C = 92; otherwise the first chunk matches the standard block.
  EXPECT_EQ(sent[4], reportHex("01 1C 30 00 5C 00 " + countingHex(2, 47)));
  // 92 - 48 = 44 bytes (0x2C, eleven 4-byte units) remain, so only 4 bytes of FF fill the chunk to
  // 48.
  EXPECT_EQ(sent[5], reportHex("01 1C 2C 00 " + countingHex(48, 91) + " FF FF FF FF"));
  // The same eight commands as for the standard block: seven 20 ms pauses and one 1000 ms pause.
  EXPECT_EQ(std::count(pauses.begin(), pauses.end(), milliseconds(20)), 7);
  EXPECT_EQ(std::count(pauses.begin(), pauses.end(), milliseconds(1000)), 1);
  EXPECT_TRUE(std::equal(adapterAt().eeprom.begin(), adapterAt().eeprom.begin() + 92,
                         state.block.bytes().begin()));
}

// One row of the write-failure table: which command fails, on which occurrence, how, and what the
// user must then see.
struct WriteFailure {
  const char* name;
  CommandCode command;
  // Counts from 1; 2 on WriteDataBlock is the second data chunk.
  unsigned occurrence;
  FaultKind kind;
  // Used by the ErrorReply rows, where it returns as the first number of the detail line.
  std::uint32_t code;
  std::size_t reportsSent;  // including the failing one
  // Step-specific first line of the box; detail is joined to it after \r\n.
  std::u16string_view text;
  std::u16string_view detail;
  const char* pauses;  // ms: 20 after each command that succeeded, the erase's 1000 inside it
  friend void PrintTo(const WriteFailure& f, std::ostream* os) { *os << f.name; }
};

class FailedWriteStep : public BlockTransfer, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedWriteStep, IsReportedAndNothingMoreIsSent) {
  const WriteFailure& f = GetParam();
  connect();
  fillCountingBlock(80);
  // Snapshot of the page, compared below for the rows that fail before the erase.
  const std::vector<std::uint8_t> eepromBefore = adapterAt().eeprom;
  sim::failNth(adapterAt(), f.command, f.occurrence, f.kind, f.code);
  EXPECT_FALSE(writeEscBlock(ctx, state.block).written);
  EXPECT_EQ(sentReports().size(), f.reportsSent);
  EXPECT_EQ(failureText(), std::u16string(f.text) + u"\r\n" + std::u16string(f.detail));
  EXPECT_EQ(pausesTaken(), f.pauses);  // none after the failing command
  // Progress is driven to 8 of 8 even when the write stops early.
  EXPECT_EQ(window.progress().back(), (std::pair<int, int>{8, 8}));
  // The failure box comes after the progress has ended.
  EXPECT_EQ(window.events.back().kind, testing::WindowEvent::Kind::Message);
  // A failure on the first or second report comes before the erase (the third report), so the page
  // must be unchanged; later rows may already have erased it.
  if (f.reportsSent <= 2) {
    EXPECT_EQ(adapterAt().eeprom, eepromBefore);  // nothing erased
  }
}

// Rows follow the order of the write: reportsSent grows by one per row, and pauses lists one entry
// per command before the failing one. Both data-block rows expect the same text whichever chunk
// fails.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedWriteStep,
    ::testing::Values(
        WriteFailure{
            "SystemLock", CommandCode::SystemLock, 1, FaultKind::MissingEcho, 0, 1,
            u"System-Lock of WAVEPUCK/TuneCUBE could not be set. No data writing possible.",
            u"System has error code 0x0000065b-0x00000000", ""},
        WriteFailure{"FlashWriteProtect", CommandCode::FlashWriteProtect, 1, FaultKind::ErrorReply,
                     0x1234, 2,
                     u"Writing on Flash memory of ESC not possible. Data writing canceled.",
                     u"System has error code 0x00001234-0x00000000", "20"},
        WriteFailure{"EraseEepromPage", CommandCode::EraseEepromPage, 1, FaultKind::WriteFails, 0,
                     3, u"Error during writing on EEPROM. No data writing possible.",
                     u"System has error code 0xfffffffe-0x00000005", "20 20"},
        WriteFailure{"AssignWriteAddress", CommandCode::AssignWriteAddress, 1,
                     FaultKind::ErrorReply, 0x80000001, 4,
                     u"The adress for writing new EEPROM data was not found. Data writing is "
                     u"canceled.",
                     u"System has error code 0x80000001-0x00000000", "20 20 1000 20"},
        WriteFailure{"FirstDataBlock", CommandCode::WriteDataBlock, 1, FaultKind::ErrorReply, 0x102,
                     5, u"Error when writing last EEPROM data block. Data writing is canceled.",
                     u"System has error code 0x00000102-0x00000000", "20 20 1000 20 20"},
        WriteFailure{"SecondDataBlock", CommandCode::WriteDataBlock, 2, FaultKind::NoAnswer, 0, 6,
                     u"Error when writing last EEPROM data block. Data writing is canceled.",
                     u"System has error code 0xfffffffd-0x0000006e", "20 20 1000 20 20 20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTransfer, AdapterErrorCodeMinusOneShowsNoDetailLine) {
  connect();
  fillCountingBlock(80);
  // An adapter code of 0xFFFFFFFF leaves out the detail line: the first box holds the step text
  // alone.
  sim::failNth(adapterAt(), CommandCode::EraseEepromPage, 1, FaultKind::ErrorReply, 0xFFFFFFFF);
  EXPECT_FALSE(writeEscBlock(ctx, state.block).written);
  EXPECT_EQ(failureText(), u"Error during writing on EEPROM. No data writing possible.");
}

TEST_F(BlockTransfer, AWriteIsCompleteEvenWhenTheClosingCommandsFail) {
  connect();
  fillCountingBlock(80);
  // Second occurrences are the closing commands after both data chunks; their failure neither
  // undoes the write nor produces a box.
  sim::failNth(adapterAt(), CommandCode::FlashWriteProtect, 2, FaultKind::ErrorReply, 9);
  sim::failNth(adapterAt(), CommandCode::SystemLock, 2, FaultKind::NoAnswer);
  EXPECT_TRUE(writeEscBlock(ctx, state.block).written);
  EXPECT_EQ(sentReports().size(), 8u);
  EXPECT_TRUE(window.messages().empty());
  EXPECT_TRUE(state.session.isOpen());
  // All eight pauses are still taken, including after the failing closing commands.
  EXPECT_EQ(pauses.size(), 8u);
}

class UnwritableLength : public BlockTransfer, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(UnwritableLength, IsRefusedBeforeAnyCommand) {
  connect();
  // Only bytes 0..1 take the length; the rest of the block keeps the counting pattern.
  fillCountingBlock(GetParam().length);
  const params::EscParameterBlock before = state.block;
  EXPECT_FALSE(writeEscBlock(ctx, state.block).written);
  // Refused before any report: the transport log stays empty and, unlike a communication failure,
  // the session stays open.
  EXPECT_TRUE(transport.log().empty());
  EXPECT_EQ(state.block, before);
  EXPECT_TRUE(state.session.isOpen());
  // A single box with no refresh before it, since no transfer and no progress were started.
  EXPECT_EQ(window.sequence(), (Words{"message"}));
  const auto message = window.messages().at(0);
  EXPECT_EQ(message.caption, u"Invalid data");
  EXPECT_EQ(message.icon, MessageIcon::Error);
  EXPECT_EQ(message.text, u"The parameter block has a length of " +
                              std::u16string(GetParam().shown) +
                              u" bytes and cannot be written to the ESC: the length must be 80 "
                              u"or 92 bytes. Nothing was written; the ESC keeps its settings.");
}

// Only the two forms the ESC knows are written: a shorter block would leave the rest of its page
// erased and read back as no settings at all.
INSTANTIATE_TEST_SUITE_P(Lengths, UnwritableLength,
                         ::testing::Values(LengthCase{0, u"0"}, LengthCase{2, u"2"},
                                           LengthCase{4, u"4"}, LengthCase{48, u"48"},
                                           LengthCase{82, u"82"}, LengthCase{90, u"90"},
                                           LengthCase{96, u"96"}, LengthCase{400, u"400"}));

TEST_F(BlockTransfer, FailureReportTakesTheLastErrorAsGivenAndInTheUsersLanguage) {
  connect();
  const res::StringTable german(res::Language::German);
  // A second context over the same state, transport, window and pause, so only the string table's
  // language differs from ctx.
  LinkContext germanCtx{state, transport, window, german, ctx.pause, {}};
  // Called directly with a result code and an error code; the detail line prints the result code
  // first and 0xDEADBEEF second, unchanged.
  reportLinkFailure(germanCtx, kReportNotWritten, res::TextId::CommunicationError,
                    res::TextId::FlashWriteFailed, 0xDEADBEEF);
  const auto messages = window.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].caption, u"Kommunikationsfehler");
  EXPECT_EQ(messages[0].text,
            u"Schreibzugriff auf den Flash-Speicher des Reglers nicht m\u00f6glich. Der "
            u"Schreibvorgang konnte nicht durchgef\u00fchrt werden.\r\nDas System meldet "
            u"Fehlercode 0xfffffffe-0xdeadbeef");
  EXPECT_TRUE(messages[1].text.starts_with(u"Die Kommunikation mit dem Regler"));
  // Reporting also closes the session and releases the adapter's handle.
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.openHandleCount(kAdapterPath), 0);
}

}  // namespace
}  // namespace trimwerk::link
