#include "link/safe_store.h"

#include "link/adapter_commands.h"
#include "link/block_transfer.h"
#include "link/message_text.h"
#include "link/settings_snapshot.h"
#include "link/signal_hold.h"
#include "link/user_messages.h"
#include "params/checksum.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"

namespace trimwerk::link {
namespace {

// The settings as the ESC held them before this write, kept in the backup folder. Nothing is
// sent when they cannot be kept. An ESC that held no valid settings has nothing to keep.
bool backUp(LinkContext& ctx, StoreReport& report) {
  ProgramState& state = ctx.state;
  if (!state.escBlock)
    return true;
  std::u16string reason;
  if (state.backupFolder.empty()) {
    reason = ctx.strings.load(settings::defaultBackupFolderTexts().notFoundWindowText);
  } else {
    const auto now = state.clock();
    const settings::BackupResult saved = settings::saveBackup(
        state.backupFolder, settingsSnapshot(state.session, *state.escBlock, now), now);
    if (saved.ok()) {
      report.backup = saved.path;
      return true;
    }
    reason = utf16FromUtf8(saved.error);
  }
  tellUser(ctx,
           formatText(ctx.strings.load(res::TextId::BackupFailedNothingWritten),
                      {std::u16string_view(reason)}),
           MessageIcon::Error);
  report.outcome = StoreOutcome::BackupFailed;
  return false;
}

// What differs; the way back is each program's own to tell (the window offers the backup, the
// command line prints the command that writes it).
void tellMismatch(LinkContext& ctx, const StoreReport& report) {
  std::u16string text = ctx.strings.load(res::TextId::ReadBackDiffers);
  for (const settings::Difference& difference : report.mismatches) {
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(text, formatText(ctx.strings.load(res::TextId::WrittenReadBackLine),
                                        {std::u16string_view(difference.label),
                                         std::u16string_view(difference.before),
                                         std::u16string_view(difference.after)}));
  }
  tellUser(ctx, text, MessageIcon::Error);
}

}  // namespace

StoreReport storeParameterBlock(LinkContext& ctx) {
  ProgramState& state = ctx.state;
  StoreReport report;
  if (!state.session.isOpen()) {
    reportLinkFailure(ctx, kNoAdapter, res::TextId::CommunicationError,
                      res::TextId::AdapterConnectionLost, 0);
    return report;
  }
  if (state.settingsMissing) {
    tellUser(ctx, ctx.strings.load(res::TextId::WindowHoldsNoValidSettings), MessageIcon::Error);
    return report;
  }
  storeChecksum(state.block);
  const std::uint16_t blockLength = state.block.blockLength();
  if (!isKnownBlockLength(blockLength)) {
    ctx.window.showMessage(MessageOwner::MainWindow, ctx.strings.load(res::TextId::InvalidData),
                           formatText(ctx.strings.load(res::TextId::BlockLengthNotWritable),
                                      {std::uint32_t{blockLength}}),
                           MessageIcon::Error);
    return report;
  }
  if (!backUp(ctx, report))
    return report;
  // Until the store is known to have succeeded, the way back is the backup just made: the ESC may
  // be found again without valid settings while a failure box is still open.
  const std::filesystem::path earlierFailure = state.failedStoreBackup;
  if (!report.backup.empty())
    state.failedStoreBackup = report.backup;

  const params::EscParameterBlock written = state.block;
  params::EscParameterBlock readBack;
  EscReadOutcome readOutcome = EscReadOutcome::Failed;
  EscWriteResult writeResult;
  {
    // From the erase to the read-back the ESC holds no valid settings: the user's own signals
    // wait until it is over.
    SignalHold hold;
    writeResult = writeEscBlock(ctx, written);
    // Whatever happened, the ESC's settings are unknown until read again.
    state.escBlock.reset();
    if (!writeResult.written) {
      report.outcome = StoreOutcome::WriteFailed;
      return report;
    }
    if (writeResult.keepFailure) {
      // Every command went through, but what the ESC holds could not be kept (the demonstration
      // device's state file could not be saved): a write the ESC did not keep has failed.
      report.outcome = StoreOutcome::WriteFailed;
      ctx.window.showMessage(MessageOwner::MainWindow,
                             ctx.strings.load(res::TextId::ApplicationError),
                             *writeResult.keepFailure, MessageIcon::Error);
      return report;
    }
    readOutcome = readEscBlock(ctx, readBack);
  }
  if (readOutcome == EscReadOutcome::Failed) {
    report.outcome = StoreOutcome::WriteFailed;
  } else if (readOutcome == EscReadOutcome::Complete && params::sameBlockBytes(written, readBack)) {
    state.escBlock = written;
    state.failedStoreBackup = earlierFailure;
    report.outcome = StoreOutcome::Stored;
    ctx.window.showMessage(MessageOwner::MainWindow, u"",
                           ctx.strings.load(res::TextId::StoreSucceeded), MessageIcon::Information);
  } else {
    if (readOutcome == EscReadOutcome::Complete)
      state.escBlock = readBack;
    const res::StringTable& strings = ctx.strings;
    report.mismatches = settings::blockDifferences(
        written, readBack, params::EscType::fromTypeCode(state.session.escTypeCode()),
        [&strings](res::TextId id) { return strings.load(id); });
    report.outcome = StoreOutcome::Mismatch;
    tellMismatch(ctx, report);
  }
  return report;
}

}  // namespace trimwerk::link
