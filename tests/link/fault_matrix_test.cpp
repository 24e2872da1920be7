// Every command of the identification, the block read and the block write, each struck by every
// kind of fault the link can meet: what the sequence returns, what the user is shown, whether the
// session stays open, what the block in memory holds, and that nothing more is sent after a
// failure. The simulated adapter never blocks, so a sequence that did not end would hang this test
// (ctest's time-out ends it); every case also checks that the commands sent stop where they must.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "link/adapter_commands.h"
#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/link_fixture.h"
#include "res/text_id.h"
#include "settings/number_text.h"

namespace trimwerk::link {
namespace {

using sim::FaultKind;
using testing::kInterruptedText;
using testing::kNoAdapterText;
using testing::kNoEscText;
using testing::kWrongModeText;
using testing::withInstructions;

constexpr const char* kPath = "/dev/hidraw3";
constexpr std::uint32_t kAdapterErrorCode = 0x0102;

enum class Fault { ErrorReply, WrongEcho, ShortReply, FailedWrite, NoReply, StaleReplyBefore };

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::ErrorReply:
      return "error reply";
    case Fault::WrongEcho:
      return "wrong echo";
    case Fault::ShortReply:
      return "short reply";
    case Fault::FailedWrite:
      return "failed write";
    case Fault::NoReply:
      return "no reply";
    case Fault::StaleReplyBefore:
      return "stale reply queued before it";
  }
  return "?";
}

constexpr Fault kEveryFault[] = {Fault::ErrorReply,  Fault::WrongEcho, Fault::ShortReply,
                                 Fault::FailedWrite, Fault::NoReply,   Fault::StaleReplyBefore};

// How a command judges its answer.
enum class Judge {
  Nothing,         // GetAdapterInfo, ReadAdapterFlash: every answer that was read is taken
  Status,          // an error reply fails the command with its code
  Echo,            // SystemLock: only the echo of the flag counts
  StatusThenEcho,  // FlashWriteProtect
  NotLookedAt,     // the closing commands of the write: their results are ignored
};

struct Step {
  const char* name;
  CommandCode code;
  unsigned occurrence;  // of this command code within the sequence
  Judge judge;
  int writeFailure;           // the result when its report cannot be written
  res::TextId failureTextId;  // write and read: the failure box's text
};

// The command sequences, in the order the link sends them.
const std::vector<Step> kIdentification = {
    {"GetAdapterInfo", CommandCode::GetAdapterInfo, 1, Judge::Nothing, -2, {}},
    {"ReadEeprom (descriptor)", CommandCode::ReadEeprom, 1, Judge::Status, -2, {}},
    {"ReadEscType", CommandCode::ReadEscType, 1, Judge::Status, -2, {}},
};
const std::vector<Step> kBootloaderIdentification = {
    {"GetAdapterInfo (bootloader)", CommandCode::GetAdapterInfo, 1, Judge::Nothing, -2, {}},
    {"ReadAdapterFlash", CommandCode::ReadAdapterFlash, 1, Judge::Nothing, -1, {}},
};
const std::vector<Step> kBlockRead = {
    {"ReadEeprom (header)", CommandCode::ReadEeprom, 1, Judge::Status, -2,
     res::TextId::EepromReadFailed},
    {"ReadEeprom (bytes 4..51)", CommandCode::ReadEeprom, 2, Judge::Status, -2,
     res::TextId::EepromReadFailed},
    {"ReadEeprom (bytes 52..79)", CommandCode::ReadEeprom, 3, Judge::Status, -2,
     res::TextId::EepromReadFailed},
};
const std::vector<Step> kBlockWrite = {
    {"SystemLock(1)", CommandCode::SystemLock, 1, Judge::Echo, -2, res::TextId::SystemLockFailed},
    {"FlashWriteProtect(0)", CommandCode::FlashWriteProtect, 1, Judge::StatusThenEcho, -2,
     res::TextId::FlashWriteFailed},
    {"EraseEepromPage", CommandCode::EraseEepromPage, 1, Judge::Status, -2,
     res::TextId::EepromEraseFailed},
    {"AssignWriteAddress", CommandCode::AssignWriteAddress, 1, Judge::Status, -2,
     res::TextId::WriteAddressNotFound},
    {"WriteDataBlock (first chunk)", CommandCode::WriteDataBlock, 1, Judge::Status, -2,
     res::TextId::LastBlockWriteFailed},
    {"WriteDataBlock (last chunk)", CommandCode::WriteDataBlock, 2, Judge::Status, -2,
     res::TextId::LastBlockWriteFailed},
    {"FlashWriteProtect(1)", CommandCode::FlashWriteProtect, 2, Judge::NotLookedAt, -2, {}},
    {"SystemLock(0)", CommandCode::SystemLock, 2, Judge::NotLookedAt, -2, {}},
};

// What the command returns under the fault, by the rules of the command reports: an error reply
// gives its code where the status is judged and a missing echo where only the echo is; a report
// that cannot be written gives the step's write failure; an answer that is short or never comes
// is not read; a report left waiting from before is dropped. Nullopt: the command succeeds.
std::optional<int> commandResult(const Step& step, Fault fault) {
  switch (fault) {
    case Fault::ErrorReply:
      if (step.judge == Judge::Status || step.judge == Judge::StatusThenEcho)
        return static_cast<int>(kAdapterErrorCode);
      if (step.judge == Judge::Echo)
        return kFlagMismatch;  // the error reply carries no echo of the flag 1
      return std::nullopt;
    case Fault::WrongEcho:
      if (step.judge == Judge::Echo || step.judge == Judge::StatusThenEcho)
        return kFlagMismatch;
      return std::nullopt;
    case Fault::ShortReply:
    case Fault::NoReply:
      return kReportNotRead;
    case Fault::FailedWrite:
      return step.writeFailure;
    case Fault::StaleReplyBefore:
      return std::nullopt;
  }
  return std::nullopt;
}

// The OS error value the simulated device reports after the fault: Linux's errno numbers on every
// platform (EIO 5, ETIMEDOUT 110), so that a demonstration shows the same codes everywhere.
std::uint32_t lastErrorAfter(Fault fault) {
  switch (fault) {
    case Fault::FailedWrite:
      return 5;
    case Fault::NoReply:
      return 110;
    default:
      return 0;
  }
}

std::string hex8(std::uint32_t value) {
  return settings::hexDigits(value, 8);
}

std::u16string failureDetail(int result, std::uint32_t lastError) {
  const std::string line = "System has error code 0x" + hex8(static_cast<std::uint32_t>(result)) +
                           "-0x" + hex8(lastError);
  return std::u16string(line.begin(), line.end());
}

// The link wired to one simulated adapter, a recording window and counted pauses.
struct Rig {
  ProgramState state;
  sim::SimulatedHidTransport transport;
  testing::RecordingWindow window;
  res::StringTable strings{res::Language::English};
  int pauses = 0;
  LinkContext ctx{state, transport, window, strings,
                  [this](std::chrono::milliseconds) { ++pauses; }};
  int repliesRead = 0;
  int staleAfterReplies = -1;  // send a stale report once this many answers have been read

  explicit Rig(bool bootloader = false) {
    sim::SimulatedInterface adapter = sim::adapterInterface(kPath);
    if (bootloader)
      adapter.adapter.identity.mode = 1;
    transport.plug(std::move(adapter));
    transport.reportObserver = [this](const sim::LoggedReport& report) {
      if (report.direction != sim::ReportDirection::FromDevice)
        return;
      if (++repliesRead == staleAfterReplies)
        transport.sendUnaskedReport(kPath, staleReport());
    };
  }

  // An error reply with code 0x0BAD, as an earlier command's late answer could be.
  static std::vector<std::uint8_t> staleReport() {
    std::vector<std::uint8_t> report(60, 0);
    report[0] = 2;
    report[1] = 0xFF;
    report[4] = 0xAD;
    report[5] = 0x0B;
    return report;
  }

  sim::SimulatedAdapter& adapter() { return transport.find(kPath)->adapter; }

  // Sets the fault on the step. A stale report lands after the answer to the step before it has
  // been read (for the first command of a sequence, right after the node is opened).
  void strike(const Step& step, Fault fault, std::size_t stepIndex) {
    if (fault == Fault::StaleReplyBefore) {
      if (stepIndex == 0)
        transport.find(kPath)->reportsAfterOpen.push_back(staleReport());
      else
        staleAfterReplies = repliesRead + static_cast<int>(stepIndex);
      return;
    }
    sim::Fault f;
    f.command = step.code;
    f.skip = step.occurrence - 1;
    f.errorCode = kAdapterErrorCode;
    switch (fault) {
      case Fault::ErrorReply:
        f.kind = FaultKind::ErrorReply;
        break;
      case Fault::WrongEcho:
        f.kind = FaultKind::MissingEcho;
        break;
      case Fault::ShortReply:
        f.kind = FaultKind::ShortReply;
        break;
      case Fault::FailedWrite:
        f.kind = FaultKind::WriteFails;
        break;
      case Fault::NoReply:
        f.kind = FaultKind::NoAnswer;
        break;
      case Fault::StaleReplyBefore:
        break;
    }
    adapter().faults.push_back(f);
  }

  std::vector<CommandCode> sentCommands() const {
    std::vector<CommandCode> codes;
    for (const auto& entry : transport.log())
      if (entry.direction == sim::ReportDirection::ToDevice)
        codes.push_back(static_cast<CommandCode>(entry.bytes.at(1)));
    return codes;
  }

  void forgetHistory() {
    transport.clearLog();
    window.events.clear();
    pauses = 0;
  }
};

std::vector<CommandCode> codesOf(const std::vector<Step>& steps, std::size_t count) {
  std::vector<CommandCode> codes;
  for (std::size_t i = 0; i < count && i < steps.size(); ++i)
    codes.push_back(steps[i].code);
  return codes;
}

std::vector<std::u16string> messageTexts(const testing::RecordingWindow& window) {
  std::vector<std::u16string> texts;
  for (const auto& m : window.messages())
    texts.push_back(m.text);
  return texts;
}

// The sample adapter's settings block, as the ESC holds it.
std::vector<std::uint8_t> escBlock(std::size_t bytes) {
  const auto eeprom = sim::sampleAdapter().eeprom;
  return {eeprom.begin(), eeprom.begin() + static_cast<std::ptrdiff_t>(bytes)};
}

std::vector<std::uint8_t> blockInMemory(const ProgramState& state, std::size_t bytes = 92) {
  const auto all = state.block.bytes();
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(bytes)};
}

TEST(FaultMatrix, Identification) {
  struct Sequence {
    const std::vector<Step>& steps;
    bool bootloader;
  };
  for (const Sequence& sequence :
       {Sequence{kIdentification, false}, Sequence{kBootloaderIdentification, true}}) {
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      for (const Fault fault : kEveryFault) {
        SCOPED_TRACE(std::string(step.name) + " × " + faultName(fault));
        const std::optional<int> failure = commandResult(step, fault);
        // GetAdapterInfo takes an error reply as data: mode 0 (byte 3) and ESC status 0x0102.
        const bool readsAsNoEsc =
            step.code == CommandCode::GetAdapterInfo && fault == Fault::ErrorReply;

        // The connect alone: its result, and the commands it sent.
        Rig connect(sequence.bootloader);
        connect.strike(step, fault, i);
        const int result = connectAdapter(connect.ctx);
        EXPECT_EQ(result, failure.value_or(kCommandOk));
        const std::size_t sent = failure || readsAsNoEsc ? i + 1 : sequence.steps.size();
        EXPECT_EQ(connect.sentCommands(), codesOf(sequence.steps, sent));

        // The start-up with it: the message, the session and the block.
        Rig startup(sequence.bootloader);
        startup.strike(step, fault, i);
        startupConnect(startup.ctx);
        std::vector<std::u16string> expectedMessages;
        bool connected = false;
        if (failure)
          expectedMessages = {withInstructions(kNoAdapterText)};
        else if (readsAsNoEsc)
          expectedMessages = {withInstructions(kNoEscText)};
        else if (sequence.bootloader)
          expectedMessages = {withInstructions(kWrongModeText)};
        else
          connected = true;
        EXPECT_EQ(messageTexts(startup.window), expectedMessages);
        EXPECT_EQ(startup.state.session.isOpen(), connected);
        EXPECT_EQ(blockInMemory(startup.state),
                  connected ? [] {
                    auto block = escBlock(80);
                    block.resize(92, 0);
                    return block;
                  }()
                            : std::vector<std::uint8_t>(92, 0));
        if (connected) {
          EXPECT_EQ(startup.window.sequence(), (std::vector<std::string>{"refresh", "populate"}));
        }
      }
    }
  }
}

TEST(FaultMatrix, BlockRead) {
  for (std::size_t i = 0; i < kBlockRead.size(); ++i) {
    const Step& step = kBlockRead[i];
    for (const Fault fault : kEveryFault) {
      SCOPED_TRACE(std::string(step.name) + " × " + faultName(fault));
      Rig rig;
      ASSERT_EQ(connectAdapter(rig.ctx), kCommandOk);
      rig.forgetHistory();
      rig.strike(step, fault, i);

      const int result = readParameterBlock(rig.ctx);
      const std::optional<int> failure = commandResult(step, fault);
      EXPECT_EQ(rig.sentCommands(), codesOf(kBlockRead, failure ? i + 1 : kBlockRead.size()));
      if (!failure) {
        EXPECT_EQ(result, 80);
        EXPECT_TRUE(rig.window.messages().empty());
        EXPECT_TRUE(rig.state.session.isOpen());
        EXPECT_EQ(blockInMemory(rig.state, 80), escBlock(80));
        continue;
      }
      EXPECT_EQ(result, 0);
      const std::u16string text =
          u"Error when reading ESC EEPROMs\r\n" + failureDetail(*failure, lastErrorAfter(fault));
      EXPECT_EQ(messageTexts(rig.window),
                (std::vector<std::u16string>{text, std::u16string(kInterruptedText)}));
      EXPECT_FALSE(rig.state.session.isOpen());
      // A failed read never reaches the window's block: it stays as it was (all zero here).
      EXPECT_EQ(blockInMemory(rig.state), std::vector<std::uint8_t>(92, 0));
    }
  }
}

TEST(FaultMatrix, BlockWrite) {
  const std::map<res::TextId, std::u16string> texts = {
      {res::TextId::SystemLockFailed,
       u"System-Lock of WAVEPUCK/TuneCUBE could not be set. No data writing possible."},
      {res::TextId::FlashWriteFailed,
       u"Writing on Flash memory of ESC not possible. Data writing canceled."},
      {res::TextId::EepromEraseFailed,
       u"Error during writing on EEPROM. No data writing possible."},
      {res::TextId::WriteAddressNotFound,
       u"The adress for writing new EEPROM data was not found. Data writing is canceled."},
      {res::TextId::LastBlockWriteFailed,
       u"Error when writing last EEPROM data block. Data writing is canceled."},
  };
  for (std::size_t i = 0; i < kBlockWrite.size(); ++i) {
    const Step& step = kBlockWrite[i];
    for (const Fault fault : kEveryFault) {
      SCOPED_TRACE(std::string(step.name) + " × " + faultName(fault));
      Rig rig;
      ASSERT_EQ(connectAdapter(rig.ctx), kCommandOk);
      ASSERT_EQ(readParameterBlock(rig.ctx), 80);
      const std::vector<std::uint8_t> before = blockInMemory(rig.state);
      rig.forgetHistory();
      rig.strike(step, fault, i);

      const bool written = writeEscBlock(rig.ctx, rig.state.block).written;
      const std::optional<int> failure =
          step.judge == Judge::NotLookedAt ? std::nullopt : commandResult(step, fault);
      EXPECT_EQ(rig.sentCommands(), codesOf(kBlockWrite, failure ? i + 1 : kBlockWrite.size()));
      EXPECT_EQ(blockInMemory(rig.state), before) << "a write never changes the block";
      if (!failure) {
        EXPECT_TRUE(written);
        // The success is the store's to tell, after its read-back.
        EXPECT_TRUE(messageTexts(rig.window).empty());
        EXPECT_TRUE(rig.state.session.isOpen());
        continue;
      }
      EXPECT_FALSE(written);
      const std::u16string text =
          texts.at(step.failureTextId) + u"\r\n" + failureDetail(*failure, lastErrorAfter(fault));
      EXPECT_EQ(messageTexts(rig.window),
                (std::vector<std::u16string>{text, std::u16string(kInterruptedText)}));
      EXPECT_FALSE(rig.state.session.isOpen());
    }
  }
}

}  // namespace
}  // namespace trimwerk::link
