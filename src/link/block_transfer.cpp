#include "link/block_transfer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "link/adapter_commands.h"
#include "link/message_text.h"
#include "params/checksum.h"
#include "params/little_endian.h"
#include "res/text_id.h"

namespace trimwerk::link {
namespace {

constexpr std::size_t kHeaderBytes = 4;  // blockLength and blockVersion

static_assert(kTransferChunkBytes == kTransferChunkUnits * kDataUnitBytes);
static_assert(kMaxBlockLength == params::EscParameterBlock::kCapacity);
static_assert(params::kExtendedBlockLength == kMaxBlockLength);

// Reports "done of total commands" to the window. A transfer whose total is only known once its
// first answer is in may change the total on the way.
class TransferProgress {
 public:
  TransferProgress(WindowPort& window, int total) : window_(window), total_(total) {
    window_.transferProgress(0, total_);
  }
  void setTotal(int total) { total_ = total; }
  void commandDone() { window_.transferProgress(++done_, total_); }
  // The end of the transfer, successful or not (reported once).
  void finish() {
    if (done_ == total_)
      return;
    done_ = total_;
    window_.transferProgress(done_, total_);
  }

 private:
  WindowPort& window_;
  int done_ = 0;
  int total_;
};

void pauseFor(const LinkContext& ctx, std::chrono::milliseconds duration) {
  if (ctx.pause)
    ctx.pause(duration);
}

std::uint32_t lastErrorOf(const AdapterSession& session) {
  return session.isOpen() ? session.deviceHandle->lastError() : 0;
}

std::size_t chunksFor(std::size_t bytes) {
  return (bytes + kTransferChunkBytes - 1) / kTransferChunkBytes;
}

// The header, then the rest in chunks. Three commands for either form of the block.
int readCommandCount(std::uint16_t blockLength) {
  return 1 +
         static_cast<int>(chunksFor(blockLength > kHeaderBytes ? blockLength - kHeaderBytes : 0));
}

// Lock, protection off, erase, address, the chunks, protection on, unlock.
int writeCommandCount(std::uint16_t blockLength) {
  return 6 + static_cast<int>(chunksFor(blockLength));
}

// The failure report: the session closed and the view refreshed, then the box with the text (and,
// when given, a detail line under it), then the box with CommunicationInterrupted.
void showFailure(LinkContext& ctx, res::TextId captionId, res::TextId textId,
                 const std::optional<std::u16string>& detail) {
  resetSession(ctx.state.session);
  ctx.window.refreshView();
  const std::u16string caption = ctx.strings.load(captionId);
  std::u16string text = ctx.strings.load(textId);
  if (detail) {
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(text, *detail);
  }
  ctx.window.showMessage(MessageOwner::MainWindow, caption, text, MessageIcon::Error);
  ctx.window.showMessage(MessageOwner::MainWindow, caption,
                         ctx.strings.load(res::TextId::CommunicationInterrupted),
                         MessageIcon::Error);
}

// A command of a transfer failed: the last-error value is taken before anything else runs.
int failTransfer(LinkContext& ctx, TransferProgress& progress, int result, res::TextId textId) {
  const std::uint32_t lastError = lastErrorOf(ctx.state.session);
  progress.finish();
  reportLinkFailure(ctx, result, res::TextId::CommunicationError, textId, lastError);
  return 0;
}

}  // namespace

bool isKnownBlockLength(std::uint16_t blockLength) {
  return blockLength == params::kStandardBlockLength || blockLength == params::kExtendedBlockLength;
}

void pauseAfterTransfer(const LinkContext& ctx) {
  pauseFor(ctx, kTransferPause);
}

EscReadOutcome readEscBlock(LinkContext& ctx, params::EscParameterBlock& into, LastPause last) {
  AdapterSession& session = ctx.state.session;
  into = params::EscParameterBlock{};
  if (!session.isOpen()) {
    reportLinkFailure(ctx, kNoAdapter, res::TextId::CommunicationError,
                      res::TextId::AdapterConnectionLost, 0);
    return EscReadOutcome::Failed;
  }

  TransferProgress progress(ctx.window, readCommandCount(kMaxBlockLength));
  std::array<std::uint8_t, kHeaderBytes> header{};
  if (int result = readEeprom(session, 0, kHeaderBytes, header); result != kCommandOk) {
    failTransfer(ctx, progress, result, res::TextId::EepromReadFailed);
    return EscReadOutcome::Failed;
  }
  std::copy(header.begin(), header.end(), into.bytes().begin());
  const std::uint16_t announced = into.blockLength();
  progress.setTotal(isKnownBlockLength(announced) ? readCommandCount(announced) : 1);
  progress.commandDone();
  // After each command the pause; after the last one only when the read takes it itself.
  const auto pauseAfterCommand = [&ctx, last](bool lastCommand) {
    if (!lastCommand || last == LastPause::Take)
      pauseFor(ctx, kTransferPause);
  };
  if (!isKnownBlockLength(announced)) {
    // Nothing past the header is trusted: its length says nothing of what follows.
    pauseAfterCommand(true);
    progress.finish();
    return EscReadOutcome::Missing;
  }
  pauseAfterCommand(announced <= kHeaderBytes);

  std::size_t offset = kHeaderBytes;
  while (offset < announced) {
    const std::size_t length = std::min(announced - offset, kTransferChunkBytes);
    const int result =
        readEeprom(session, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length),
                   into.bytes().subspan(offset, length));
    if (result != kCommandOk) {
      failTransfer(ctx, progress, result, res::TextId::EepromReadFailed);
      return EscReadOutcome::Failed;
    }
    offset += length;
    progress.commandDone();
    pauseAfterCommand(offset >= announced);
  }
  progress.finish();
  return checksumMatches(into) ? EscReadOutcome::Complete : EscReadOutcome::Damaged;
}

EscWriteResult writeEscBlock(LinkContext& ctx, const params::EscParameterBlock& block) {
  AdapterSession& session = ctx.state.session;
  if (!session.isOpen()) {
    reportLinkFailure(ctx, kNoAdapter, res::TextId::CommunicationError,
                      res::TextId::AdapterConnectionLost, 0);
    return {};
  }
  const std::uint16_t blockLength = block.blockLength();
  if (!isKnownBlockLength(blockLength)) {
    // Refused before the first command: the ESC keeps its settings and the session stays open.
    ctx.window.showMessage(MessageOwner::MainWindow, ctx.strings.load(res::TextId::InvalidData),
                           formatText(ctx.strings.load(res::TextId::BlockLengthNotWritable),
                                      {std::uint32_t{blockLength}}),
                           MessageIcon::Error);
    return {};
  }

  // What the ESC holds is kept (the demonstration's state file) before the user hears of it,
  // also after a failure half-way, which may have left the page erased.
  auto keep = [&ctx]() -> std::optional<std::u16string> {
    return ctx.afterBlockWritten ? ctx.afterBlockWritten() : std::nullopt;
  };
  TransferProgress progress(ctx.window, writeCommandCount(blockLength));
  // After each successful command: progress, then the pause.
  auto succeeded = [&](int result) {
    if (result != kCommandOk)
      return false;
    progress.commandDone();
    pauseFor(ctx, kTransferPause);
    return true;
  };
  auto fail = [&](int result, res::TextId textId) {
    const std::uint32_t lastError = lastErrorOf(session);
    const std::optional<std::u16string> keepFailure = keep();
    progress.finish();
    reportLinkFailure(ctx, result, res::TextId::CommunicationError, textId, lastError);
    if (keepFailure)
      ctx.window.showMessage(MessageOwner::MainWindow,
                             ctx.strings.load(res::TextId::ApplicationError), *keepFailure,
                             MessageIcon::Error);
    return EscWriteResult{};
  };
  if (int result = systemLock(session, 1); !succeeded(result))
    return fail(result, res::TextId::SystemLockFailed);
  if (int result = flashWriteProtect(session, 0); !succeeded(result))
    return fail(result, res::TextId::FlashWriteFailed);
  if (int result = eraseEepromPage(session, ctx.pause); !succeeded(result))
    return fail(result, res::TextId::EepromEraseFailed);
  if (int result = assignWriteAddress(session); !succeeded(result))
    return fail(result, res::TextId::WriteAddressNotFound);

  // The chunks carry no address: the ESC stores them one after another from address 0.
  const auto bytes = block.bytes();
  std::size_t position = 0;
  std::size_t remaining = blockLength;
  while (remaining != 0) {
    std::array<std::uint8_t, kTransferChunkBytes> chunk;
    chunk.fill(kChunkFill);
    const std::size_t length = std::min(remaining, kTransferChunkBytes);
    std::copy_n(bytes.begin() + position, length, chunk.begin());
    const auto units = static_cast<unsigned>(length / kDataUnitBytes);
    if (int result = writeDataBlock(session, chunk, units); !succeeded(result))
      return fail(result, res::TextId::LastBlockWriteFailed);
    position += length;
    remaining -= length;
  }

  // The closing commands' results are not looked at: the data is already in the ESC.
  (void)flashWriteProtect(session, 1);
  progress.commandDone();
  pauseFor(ctx, kTransferPause);
  (void)systemLock(session, 0);
  progress.finish();
  return EscWriteResult{true, keep()};
}

void reportLinkFailure(LinkContext& ctx, int result, res::TextId captionId, res::TextId textId,
                       std::uint32_t lastError) {
  std::optional<std::u16string> detail;
  if (result != kNoAdapter)
    detail = formatText(ctx.strings.load(res::TextId::SystemErrorCode),
                        {static_cast<std::uint32_t>(result), std::uint32_t{lastError}});
  showFailure(ctx, captionId, textId, detail);
}

}  // namespace trimwerk::link
