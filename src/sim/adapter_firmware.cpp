/*
 * Simulates the adapter's firmware one output report at a time. runAdapterCommand rejects unknown
 * command bytes, then lets takeFault pick at most one waiting fault for the command; depending on
 * its kind, the fault replaces the exchange or lets the command run and then marks or trims the
 * result. A Firmware object wraps the report and the shared SimulatedAdapter for a single command,
 * checks the length and flag bytes, changes the adapter's state and builds the reply with
 * ReplyBuilder. Writing the EEPROM depends on earlier commands: a lock, an erase and a write
 * address must come first.
 */
#include "sim/adapter_firmware.h"

#include <algorithm>
#include <optional>

#include "params/little_endian.h"

namespace trimwerk::sim {
namespace {

// The fault that strikes this command, if any. Every fault waiting for the command counts this
// call, so each strikes at the occurrence it was set for; when several strike at once, the one
// added first wins and the others' strikes are spent all the same. Used-up faults leave the list.
std::optional<Fault> takeFault(SimulatedAdapter& adapter, link::CommandCode command) {
  std::optional<Fault> striking;
  for (auto it = adapter.faults.begin(); it != adapter.faults.end();) {
    if (it->command != command) {
      ++it;
      continue;
    }
    if (it->skip > 0) {
      --it->skip;
      ++it;
      continue;
    }
    if (!striking)
      striking = *it;
    // A count of 0 never runs down, so that fault stays and strikes on every matching call; a
    // count of n leaves the list after its nth strike, so count 1 strikes once.
    if (it->count > 0 && --it->count == 0)
      it = adapter.faults.erase(it);
    else
      ++it;
  }
  return striking;
}

// Builds an input report of the given length, zero-filled, with the input report ID in its ID
// byte; a length of 0 gives an empty reply with no ID.
class ReplyBuilder {
 public:
  explicit ReplyBuilder(std::size_t length) : bytes_(length, 0) {
    if (!bytes_.empty())
      bytes_[link::kReportIdByte] = link::kInputReportId;
  }
  // Writes that do not fit a short report are dropped, as the report has no room for them.
  void byte(std::size_t offset, std::uint8_t value) {
    if (offset < bytes_.size())
      bytes_[offset] = value;
  }
  void u16(std::size_t offset, std::uint16_t value) { params::writeU16(bytes_, offset, value); }
  void u32(std::size_t offset, std::uint32_t value) { params::writeU32(bytes_, offset, value); }
  void data(std::size_t offset, std::span<const std::uint8_t> data) {
    for (std::size_t i = 0; i < data.size(); ++i)
      byte(offset + i, data[i]);
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Every error reply carries the error status and the 32-bit error code at the reply data offset;
// the rest stays zero.
std::vector<std::uint8_t> errorReply(std::size_t length, std::uint32_t code) {
  ReplyBuilder reply(length);
  reply.byte(link::kStatusByte, link::kErrorStatus);
  reply.u32(link::kReplyDataOffset, code);  // the u16 commands read the low half at 4..5
  return reply.take();
}

// Replies for the flag commands, which carry only the echoed byte.
std::vector<std::uint8_t> echoReply(std::size_t length, std::uint8_t echo) {
  ReplyBuilder reply(length);
  reply.byte(link::kEchoByte, echo);
  return reply.take();
}

// Runs one known command against the adapter. It holds the report by span and does not own it, so
// the bytes must outlive run; runAdapterCommand keeps its altered copy alive for that.
class Firmware {
 public:
  Firmware(SimulatedAdapter& adapter, std::span<const std::uint8_t> report, std::size_t inLength)
      : a_(adapter), report_(report), inLength_(inLength) {}

  std::vector<std::uint8_t> run(link::CommandCode code) {
    switch (code) {
      case link::CommandCode::GetAdapterInfo:
        return getAdapterInfo();
      case link::CommandCode::ReadAdapterFlash:
        return readAdapterFlash();
      case link::CommandCode::SystemLock:
        return systemLock();
      case link::CommandCode::WriteDataBlock:
        return writeDataBlock();
      case link::CommandCode::ReadEeprom:
        return readEeprom();
      case link::CommandCode::EraseEepromPage:
        return eraseEepromPage();
      case link::CommandCode::AssignWriteAddress:
        return assignWriteAddress();
      case link::CommandCode::FlashWriteProtect:
        return flashWriteProtect();
      case link::CommandCode::ReadEscType:
        return readEscType();
    }
    // Reached only for an enum value outside the cases; runAdapterCommand filters such bytes out
    // before it makes a Firmware.
    return error(kErrorUnknownCommand);
  }

 private:
  // Bytes past the end of a short report read as 0, so a truncated report looks zero-filled and
  // fails the checks that follow rather than being read out of range.
  std::uint8_t at(std::size_t offset) const {
    return offset < report_.size() ? report_[offset] : 0;
  }
  std::uint32_t u32(std::size_t offset) const {
    // Gives 0 when readU32 gives no value.
    return params::readU32(report_, offset).value_or(0);
  }
  std::uint8_t lengthByte() const { return at(link::kLengthByte); }
  std::uint8_t flag() const { return at(link::kFlagByte); }
  std::vector<std::uint8_t> error(std::uint32_t code) const { return errorReply(inLength_, code); }

  // The checks every command that changes the ESC makes, in this order.
  std::optional<std::uint32_t> writeRefusal() const {
    // The first failed check names the error: an adapter that has an ESC but is unlocked and
    // write-protected reports kErrorNotLocked.
    if (!a_.escReady())
      return kErrorNoEsc;
    if (!a_.systemLocked)
      return kErrorNotLocked;
    if (a_.writeProtected)
      return kErrorWriteProtected;
    return std::nullopt;
  }

  std::vector<std::uint8_t> getAdapterInfo() {
    if (lengthByte() != link::kGetAdapterInfoLength)
      return error(kErrorBadArguments);
    ReplyBuilder reply(inLength_);
    reply.byte(link::kEchoByte, a_.identity.mode);
    // Any mode other than 0 takes the packed layout.
    if (a_.identity.mode == 0) {
      reply.u16(4, a_.identity.escStatus);  // 4..5 status, 6..7 aux, 8..11 version, 12..15 aux
      reply.u16(6, a_.identity.escStatusAux);
      reply.u32(8, a_.identity.adapterVersion);
      reply.u32(12, a_.identity.adapterAux);
    } else {
      reply.byte(4, a_.identity.bootByte4);  // packed: 4, 5..6, 7..10, 11..14, 15
      reply.u16(5, a_.identity.bootWord5);
      reply.u32(7, a_.identity.bootDword7);
      reply.u32(11, a_.identity.bootDword11);
      reply.byte(15, a_.identity.bootByte15);
    }
    return reply.take();
  }

  std::vector<std::uint8_t> readAdapterFlash() {
    if (lengthByte() != link::kReadAdapterFlashLength)
      return error(kErrorBadArguments);
    // Only the one flash information address can be read; any other argument is refused as out of
    // range.
    if (u32(link::kArgumentOffset) != link::kAdapterFlashInfoAddress)
      return error(kErrorAddressRange);
    ReplyBuilder reply(inLength_);
    // Each flash information word goes 4 bytes after the one before, starting at the reply data
    // offset.
    for (std::size_t i = 0; i < a_.flashInfo.size(); ++i)
      reply.u32(link::kReplyDataOffset + 4 * i, a_.flashInfo[i]);
    return reply.take();
  }

  std::vector<std::uint8_t> systemLock() {
    if (lengthByte() != link::kFlagCommandLength || flag() > 1)
      return error(kErrorBadArguments);
    // Flag 1 takes the lock and flag 0 releases it; flags above 1 were refused above.
    a_.systemLocked = flag() == 1;
    if (!a_.systemLocked) {
      // Releasing the lock ends the write: the next one starts over with the erase.
      a_.pageErased = false;
      a_.writePosition.reset();
    }
    return echoReply(inLength_, flag());
  }

  std::vector<std::uint8_t> flashWriteProtect() {
    if (lengthByte() != link::kFlagCommandLength || flag() > 1)
      return error(kErrorBadArguments);
    // Unlike writeRefusal, this does not check write protection, so protection can be switched off
    // again once the adapter is locked.
    if (!a_.escReady())
      return error(kErrorNoEsc);
    if (!a_.systemLocked)
      return error(kErrorNotLocked);
    a_.writeProtected = flag() == 1;
    return echoReply(inLength_, flag());
  }

  std::vector<std::uint8_t> eraseEepromPage() {
    if (lengthByte() != link::kEraseEepromPageLength || flag() != 0 ||
        u32(link::kArgumentOffset) != link::kConfirmWord)
      return error(kErrorBadArguments);
    if (auto refusal = writeRefusal())
      return error(*refusal);
    // The erase clears the whole EEPROM, not just the block, and sets pageErased, which
    // writeDataBlock requires.
    std::fill(a_.eeprom.begin(), a_.eeprom.end(), kErasedByte);
    a_.pageErased = true;
    // A zero-filled reply holding only the report ID signals success.
    return ReplyBuilder(inLength_).take();
  }

  std::vector<std::uint8_t> assignWriteAddress() {
    // Bytes 4..7 the address 0, 8..11 the confirm word.
    if (lengthByte() != link::kAssignWriteAddressLength ||
        flag() != link::kAssignWriteAddressFlag || u32(4) != 0 || u32(8) != link::kConfirmWord)
      return error(kErrorBadArguments);
    if (auto refusal = writeRefusal())
      return error(*refusal);
    // Every write starts at address 0, the only address this command accepts, and the reply echoes
    // that position.
    a_.writePosition = 0;
    ReplyBuilder reply(inLength_);
    reply.u32(link::kReplyDataOffset, *a_.writePosition);
    return reply.take();
  }

  std::vector<std::uint8_t> writeDataBlock() {
    // The length byte gives the data length; the data follows the argument offset and must fit
    // inside the report.
    const std::size_t bytes = lengthByte();
    if (bytes % link::kDataUnitBytes != 0 || bytes > link::kMaxChunkBytes || flag() != 0 ||
        link::kArgumentOffset + bytes > report_.size())
      return error(kErrorBadArguments);
    if (auto refusal = writeRefusal())
      return error(*refusal);
    // Past the common refusals, a write needs an assigned address and then an erased page, and
    // they are checked in that order.
    if (!a_.writePosition)
      return error(kErrorNoWriteAddress);
    if (!a_.pageErased)
      return error(kErrorNotErased);
    const std::uint64_t position = *a_.writePosition;
    // The sum is taken in 64 bits so it cannot wrap; a chunk of n bytes at position p fills p to
    // p+n-1 and moves the position on to p+n.
    if (position + bytes > a_.eeprom.size())
      return error(kErrorAddressRange);
    std::copy_n(report_.begin() + link::kArgumentOffset, bytes, a_.eeprom.begin() + position);
    a_.writePosition = static_cast<std::uint32_t>(position + bytes);
    return ReplyBuilder(inLength_).take();
  }

  std::vector<std::uint8_t> readEeprom() {
    if (lengthByte() != link::kReadEepromLength || flag() != 0)
      return error(kErrorBadArguments);
    if (!a_.escReady())
      return error(kErrorNoEsc);
    const std::uint64_t length = u32(4);  // bytes 4..7 length, 8..11 address
    const std::uint64_t address = u32(8);
    // The requested length must fit in the reply after its data offset; the first test keeps the
    // subtraction from wrapping when the reply is shorter than that offset.
    if (inLength_ < link::kReplyDataOffset || length > inLength_ - link::kReplyDataOffset)
      return error(kErrorBadArguments);
    std::span<const std::uint8_t> source;
    // Ranges inside the EEPROM are read from it; otherwise the read goes to the ESC descriptor,
    // which starts at kEscInfoAddress, for ranges that end at or below 2^32.
    if (address + length <= a_.eeprom.size()) {
      source = std::span(a_.eeprom).subspan(address, length);
    } else if (address >= link::kEscInfoAddress && address + length <= (std::uint64_t{1} << 32)) {
      source = std::span(a_.escDescriptor).subspan(address - link::kEscInfoAddress, length);
    } else {
      return error(kErrorAddressRange);
    }
    ReplyBuilder reply(inLength_);
    reply.data(link::kReplyDataOffset, source);
    return reply.take();
  }

  std::vector<std::uint8_t> readEscType() {
    if (lengthByte() != link::kReadEscTypeLength || flag() != 0)
      return error(kErrorBadArguments);
    if (!a_.escReady())
      return error(kErrorNoEsc);
    ReplyBuilder reply(inLength_);
    // ReplyBuilder drops any record bytes that fall past the end of the reply.
    reply.data(link::kReplyDataOffset, a_.escTypeRecord);
    return reply.take();
  }

  SimulatedAdapter& a_;
  std::span<const std::uint8_t> report_;
  std::size_t inLength_;
};

// Checks the raw byte before it is treated as a command, so that only the listed codes reach
// Firmware.
bool isKnownCommand(std::uint8_t code) {
  switch (static_cast<link::CommandCode>(code)) {
    case link::CommandCode::GetAdapterInfo:
    case link::CommandCode::ReadAdapterFlash:
    case link::CommandCode::SystemLock:
    case link::CommandCode::WriteDataBlock:
    case link::CommandCode::ReadEeprom:
    case link::CommandCode::EraseEepromPage:
    case link::CommandCode::AssignWriteAddress:
    case link::CommandCode::FlashWriteProtect:
    case link::CommandCode::ReadEscType:
      return true;
  }
  return false;
}

// Changes one byte of a WriteDataBlock's data, the 25th where the chunk has that many (in the
// second chunk of a block, the pole count), else the first: what a flaky EEPROM cell would do.
void alterOneDataByte(std::vector<std::uint8_t>& report) {
  constexpr std::size_t kFirstDataByte = 4;
  constexpr std::size_t kPreferredDataByte = 24;
  if (report.size() <= kFirstDataByte)
    return;
  std::size_t index = kFirstDataByte + kPreferredDataByte;
  if (index >= report.size())
    index = kFirstDataByte;
  report[index] ^= 0x01;
}

bool echoesFlag(link::CommandCode code) {
  return code == link::CommandCode::SystemLock || code == link::CommandCode::FlashWriteProtect;
}

}  // namespace

Exchange runAdapterCommand(SimulatedAdapter& adapter, std::span<const std::uint8_t> report,
                           std::size_t inputReportLength) {
  Exchange exchange;
  // A report too short to hold the command byte is read as code 0.
  const std::uint8_t rawCode = report.size() > link::kCommandByte ? report[link::kCommandByte] : 0;
  // An unknown command returns before takeFault, so it spends no fault's skip or count.
  if (!isKnownCommand(rawCode)) {
    exchange.reply = errorReply(inputReportLength, kErrorUnknownCommand);
    return exchange;
  }
  const auto code = static_cast<link::CommandCode>(rawCode);
  const std::optional<Fault> fault = takeFault(adapter, code);
  // WriteFails, NoAnswer and ErrorReply return before Firmware runs, so the command leaves the
  // adapter as it was; most other kinds fall through to the run below.
  if (fault) {
    switch (fault->kind) {
      case FaultKind::WriteFails:
        exchange.outcome = Exchange::Outcome::WriteFails;
        exchange.osError = fault->osError;
        return exchange;
      case FaultKind::NoAnswer:
        exchange.outcome = Exchange::Outcome::NoAnswer;
        return exchange;
      case FaultKind::ErrorReply:
        exchange.reply = errorReply(inputReportLength, fault->errorCode);
        return exchange;
      case FaultKind::MissingEcho:
        // The reply echoes the opposite of the flag sent, so flag 1 comes back as 0, and the
        // command itself does not run.
        if (echoesFlag(code)) {
          const std::uint8_t sent = report.size() > link::kFlagByte ? report[link::kFlagByte] : 0;
          exchange.reply = echoReply(inputReportLength, sent == 0 ? 1 : 0);
          return exchange;
        }
        break;  // the other commands echo nothing to miss
      case FaultKind::ReadFails:
        exchange.outcome = Exchange::Outcome::ReadFails;
        exchange.osError = fault->osError;
        break;  // the command still acts
      case FaultKind::VanishAfter:
        exchange.vanishAfterReply = true;
        break;
      case FaultKind::CorruptData:
        if (code == link::CommandCode::WriteDataBlock) {
          // The command runs on a copy with one byte changed, so the EEPROM stores the changed
          // data while the reply is the command's usual one.
          std::vector<std::uint8_t> altered(report.begin(), report.end());
          alterOneDataByte(altered);
          exchange.reply = Firmware(adapter, altered, inputReportLength).run(code);
          return exchange;
        }
        break;
      case FaultKind::LateReply:
        exchange.outcome = Exchange::Outcome::LateReply;
        break;  // the command still acts
      case FaultKind::ShortReply:
        break;  // the command still acts; its answer is cut below
    }
  }
  exchange.reply = Firmware(adapter, report, inputReportLength).run(code);
  // ShortReply cuts only replies longer than kShortReplyBytes, and only after the command has
  // acted.
  if (fault && fault->kind == FaultKind::ShortReply && exchange.reply.size() > kShortReplyBytes)
    exchange.reply.resize(kShortReplyBytes);
  return exchange;
}

}  // namespace trimwerk::sim
