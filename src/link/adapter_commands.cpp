#include "link/adapter_commands.h"

#include <algorithm>

#include "params/little_endian.h"

namespace trimwerk::link {
namespace {

using ReportBuffer = std::array<std::uint8_t, kReportBufferSize>;

// The report lengths identifyAdapter accepted. Checked again here so that no command reads or
// writes past its buffers, whoever filled the session.
bool canExchange(const AdapterSession& session) {
  auto usable = [](std::uint32_t length) {
    return length >= kMinReportLength && length <= kReportBufferSize;
  };
  return session.isOpen() && usable(session.outputReportLength) &&
         usable(session.inputReportLength);
}

ReportBuffer outputReport(CommandCode code, std::uint8_t lengthByte, std::uint8_t flag) {
  ReportBuffer out{};
  out[kReportIdByte] = kOutputReportId;
  out[kCommandByte] = static_cast<std::uint8_t>(code);
  out[kLengthByte] = lengthByte;
  out[kFlagByte] = flag;
  return out;
}

// hidraw keeps up to 64 unread input reports per reader; draining never takes more than that, so
// an adapter that floods the link cannot hold the program in the drain.
constexpr int kMaxStaleReports = 64;

// Input reports that wait before a command is sent answer no command of this one: a late answer
// after a time-out, or an answer meant for another reader of the node. Left there, each would be
// taken for the answer to the next command and shift every answer after it.
void drainStaleReports(HidDevice& device, std::uint32_t inputReportLength) {
  ReportBuffer stale;
  for (int i = 0; i < kMaxStaleReports; ++i) {
    if (device.readReport(std::span(stale).first(inputReportLength), std::chrono::milliseconds{0})
            .result != HidReadResult::Ok)
      return;
  }
}

// Drains what waits, writes `out`, lets `betweenWriteAndRead` run, then reads the answer into
// `in`. A report that cannot be written gives `writeFailure`; an answer that cannot be read, or
// that is shorter than the `replyBytes` the command reads, gives kReportNotRead.
template <typename BetweenWriteAndRead>
int transact(AdapterSession& session, const ReportBuffer& out, ReportBuffer& in,
             std::size_t replyBytes, int writeFailure, BetweenWriteAndRead betweenWriteAndRead) {
  HidDevice& device = *session.deviceHandle;
  drainStaleReports(device, session.inputReportLength);
  if (!device.writeReport(std::span(out).first(session.outputReportLength)))
    return writeFailure;
  betweenWriteAndRead();
  in.fill(0);
  in[kReportIdByte] = kInputReportId;
  const HidRead read =
      device.readReport(std::span(in).first(session.inputReportLength), kReadTimeout);
  if (read.result != HidReadResult::Ok || read.length < replyBytes)
    return kReportNotRead;
  return kCommandOk;
}

int transact(AdapterSession& session, const ReportBuffer& out, ReportBuffer& in,
             std::size_t replyBytes, int writeFailure = kReportNotWritten) {
  return transact(session, out, in, replyBytes, writeFailure, [] {});
}

// How much of each answer the commands read, report ID included: a shorter answer would leave
// them reading bytes that never arrived.
constexpr std::size_t kEchoReplyBytes = kEchoByte + 1;
constexpr std::size_t kU32ReplyBytes = kReplyDataOffset + 4;  // status and a u32 code or word
constexpr std::size_t kAdapterInfoReplyBytes = 16;            // bytes 3..15
constexpr std::size_t kAdapterFlashReplyBytes = kReplyDataOffset + 4 * kAdapterFlashInfoWords;

std::uint16_t u16At(const ReportBuffer& in, std::size_t offset) {
  return params::readU16(in, offset).value();
}
std::uint32_t u32At(const ReportBuffer& in, std::size_t offset) {
  return params::readU32(in, offset).value();
}

// An error reply with code 0 still refused the command: it must not pass for success.
int errorResult(std::uint32_t code) {
  return code == 0 ? kErrorReplyWithoutCode : static_cast<int>(code);
}

// Status judged with a u16 error code at bytes 4..5 (zero-extended) or a u32 at 4..7.
int judgeStatusU16(const ReportBuffer& in) {
  return in[kStatusByte] == kErrorStatus ? errorResult(u16At(in, kReplyDataOffset)) : kCommandOk;
}
int judgeStatusU32(const ReportBuffer& in) {
  return in[kStatusByte] == kErrorStatus ? errorResult(u32At(in, kReplyDataOffset)) : kCommandOk;
}

int judgeEcho(const ReportBuffer& in, std::uint8_t flagSent) {
  return in[kEchoByte] == flagSent ? kCommandOk : kFlagMismatch;
}

std::uint8_t wireFlag(int flag) {
  return flag != 0 ? 1 : 0;
}

}  // namespace

int getAdapterInfo(AdapterSession& session, AdapterInfo& info) {
  if (!canExchange(session))
    return kNoAdapter;
  const ReportBuffer out = outputReport(CommandCode::GetAdapterInfo, kGetAdapterInfoLength, 0);
  ReportBuffer in;
  if (int result = transact(session, out, in, kAdapterInfoReplyBytes); result != kCommandOk)
    return result;
  info = AdapterInfo{};
  info.mode = in[kEchoByte];
  if (info.mode == 0) {
    // Bytes 4..5 ESC status, 6..7 its companion, 8..11 firmware version, 12..15 a further word.
    info.escStatus = u16At(in, 4);
    info.escStatusAux = u16At(in, 6);
    info.adapterVersion = u32At(in, 8);
    info.adapterAux = u32At(in, 12);
  } else {
    // The bootloader packs its fields: byte 4, u16 at 5..6, u32 at 7..10 and 11..14, byte 15.
    info.bootByte4 = in[4];
    info.bootWord5 = u16At(in, 5);
    info.bootDword7 = u32At(in, 7);
    info.bootDword11 = u32At(in, 11);
    info.bootByte15 = in[15];
  }
  return kCommandOk;
}

int readAdapterFlash(AdapterSession& session, AdapterFlashInfo& words) {
  if (!canExchange(session))
    return kNoAdapter;
  ReportBuffer out = outputReport(CommandCode::ReadAdapterFlash, kReadAdapterFlashLength, 0);
  params::writeU32(out, kArgumentOffset, kAdapterFlashInfoAddress);  // bytes 4..7: flash address
  ReportBuffer in;
  if (int result = transact(session, out, in, kAdapterFlashReplyBytes, kNoAdapter);
      result != kCommandOk)
    return result;
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = u32At(in, kReplyDataOffset + 4 * i);
  return kCommandOk;
}

int systemLock(AdapterSession& session, int flag) {
  if (!canExchange(session))
    return kNoAdapter;
  const std::uint8_t sent = wireFlag(flag);
  const ReportBuffer out = outputReport(CommandCode::SystemLock, kFlagCommandLength, sent);
  ReportBuffer in;
  if (int result = transact(session, out, in, kEchoReplyBytes); result != kCommandOk)
    return result;
  return judgeEcho(in, sent);
}

int writeDataBlock(AdapterSession& session, std::span<const std::uint8_t> chunk, unsigned units) {
  if (!canExchange(session) || units > kMaxDataUnits || chunk.size() > kMaxChunkBytes)
    return kNoAdapter;
  // The units announced in the length byte must all reach the adapter: a shorter output report
  // would cut them off and the adapter would store bytes that were never sent.
  if (kArgumentOffset + kDataUnitBytes * units > session.outputReportLength)
    return kNoAdapter;
  ReportBuffer out = outputReport(CommandCode::WriteDataBlock,
                                  static_cast<std::uint8_t>(kDataUnitBytes * units), 0);
  std::copy(chunk.begin(), chunk.end(), out.begin() + kArgumentOffset);  // bytes 4..: the chunk
  ReportBuffer in;
  if (int result = transact(session, out, in, kU32ReplyBytes); result != kCommandOk)
    return result;
  return judgeStatusU32(in);
}

int readEeprom(AdapterSession& session, std::uint32_t address, std::uint32_t length,
               std::span<std::uint8_t> destination) {
  if (!canExchange(session) || length > session.inputReportLength - kReplyDataOffset ||
      length > destination.size())
    return kNoAdapter;
  ReportBuffer out = outputReport(CommandCode::ReadEeprom, kReadEepromLength, 0);
  params::writeU32(out, 4, length);  // bytes 4..7: length, then 8..11: address
  params::writeU32(out, 8, address);
  ReportBuffer in;
  // The data, or the u16 error code at 4..5 of an error reply.
  const std::size_t replyBytes = kReplyDataOffset + std::max<std::size_t>(length, 2);
  if (int result = transact(session, out, in, replyBytes); result != kCommandOk)
    return result;
  if (int result = judgeStatusU16(in); result != kCommandOk)
    return result;
  const auto data = std::span(in).subspan(kReplyDataOffset, length);
  std::copy(data.begin(), data.end(), destination.begin());
  return kCommandOk;
}

int eraseEepromPage(AdapterSession& session, const PauseFunction& pause) {
  if (!canExchange(session))
    return kNoAdapter;
  ReportBuffer out = outputReport(CommandCode::EraseEepromPage, kEraseEepromPageLength, 0);
  params::writeU32(out, kArgumentOffset, kConfirmWord);  // bytes 4..7
  ReportBuffer in;
  const int result = transact(session, out, in, kU32ReplyBytes, kReportNotWritten, [&pause] {
    if (pause)
      pause(kEraseWait);
  });
  if (result != kCommandOk)
    return result;
  return judgeStatusU32(in);
}

int assignWriteAddress(AdapterSession& session, std::uint32_t* returnedWord) {
  if (!canExchange(session))
    return kNoAdapter;
  ReportBuffer out = outputReport(CommandCode::AssignWriteAddress, kAssignWriteAddressLength,
                                  kAssignWriteAddressFlag);
  params::writeU32(out, 4, 0);  // bytes 4..7: 0, then 8..11: the confirm word
  params::writeU32(out, 8, kConfirmWord);
  ReportBuffer in;
  if (int result = transact(session, out, in, kU32ReplyBytes); result != kCommandOk)
    return result;
  if (int result = judgeStatusU32(in); result != kCommandOk)
    return result;
  if (returnedWord != nullptr)
    *returnedWord = u32At(in, kReplyDataOffset);
  return kCommandOk;
}

int flashWriteProtect(AdapterSession& session, int flag) {
  if (!canExchange(session))
    return kNoAdapter;
  const std::uint8_t sent = wireFlag(flag);
  const ReportBuffer out = outputReport(CommandCode::FlashWriteProtect, kFlagCommandLength, sent);
  ReportBuffer in;
  if (int result = transact(session, out, in, kU32ReplyBytes); result != kCommandOk)
    return result;
  if (int result = judgeStatusU32(in); result != kCommandOk)
    return result;
  return judgeEcho(in, sent);
}

int readEscType(AdapterSession& session, std::span<std::uint8_t, kEscTypeRecordSize> destination) {
  if (!canExchange(session))
    return kNoAdapter;
  const ReportBuffer out = outputReport(CommandCode::ReadEscType, kReadEscTypeLength, 0);
  ReportBuffer in;
  if (int result = transact(session, out, in, kReplyDataOffset + kEscTypeRecordSize);
      result != kCommandOk)
    return result;
  if (int result = judgeStatusU16(in); result != kCommandOk)
    return result;
  const auto record = std::span(in).subspan(kReplyDataOffset, kEscTypeRecordSize);
  std::copy(record.begin(), record.end(), destination.begin());
  return kCommandOk;
}

}  // namespace trimwerk::link
