// What a read of the ESC's settings does to the window's block. The user's changes that were not
// stored are never replaced without asking; an ESC whose settings are missing or damaged keeps
// its session, and the user chooses how it gets valid settings again.
#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/message_text.h"
#include "link/take_into_window.h"
#include "link/user_messages.h"
#include "link/way_back.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"

namespace trimwerk::link {
namespace {

std::u16string problemText(LinkContext& ctx, EscReadOutcome outcome,
                           const params::EscParameterBlock& read) {
  if (outcome == EscReadOutcome::Missing)
    return formatText(ctx.strings.load(res::TextId::BlockLengthInvalid),
                      {std::uint32_t{read.blockLength()}});
  return ctx.strings.load(res::TextId::ChecksumMismatch);
}

// The ESC's settings are missing or damaged and the window holds nothing of the user's for it
// (`hadChanges`: only changes made for another ESC type): the user picks a way back to valid
// settings, or none for now. The backup offered is shown with its date and how it differs from
// the window before anything is taken.
int offerRecovery(LinkContext& ctx, EscReadOutcome outcome, const params::EscParameterBlock& read,
                  bool hadChanges) {
  ProgramState& state = ctx.state;
  state.settingsMissing = true;
  ctx.window.refreshView();  // the ESC is shown, and nothing can be stored yet

  const std::optional<OfferedBackup> offered = backupToOffer(state);

  enum class Way { Restore, Defaults, KeepAsRead, NotNow };
  std::vector<Way> ways;
  std::vector<std::u16string> answers;
  if (offered) {
    ways.push_back(Way::Restore);
    answers.push_back(ctx.strings.load(offered->beforeFailedStore
                                           ? res::TextId::RestoreBackupBeforeFailedWrite
                                           : res::TextId::RestoreNewestBackup));
  }
  ways.push_back(Way::Defaults);
  answers.push_back(ctx.strings.load(res::TextId::LoadDefaults));
  if (outcome == EscReadOutcome::Damaged) {
    ways.push_back(Way::KeepAsRead);
    answers.push_back(ctx.strings.load(res::TextId::KeepValuesAsRead));
  }
  ways.push_back(Way::NotNow);
  answers.push_back(ctx.strings.load(res::TextId::NotNow));
  const int notNow = static_cast<int>(answers.size()) - 1;

  std::u16string text = problemText(ctx, outcome, read);
  appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, ctx.strings.load(res::TextId::ChooseWayBack));
  if (offered) {
    appendWithinBuffer(text, u"\r\n\r\n");
    appendWithinBuffer(text, describeOfferedBackup(ctx, *offered));
  }
  const int answer = askUser(ctx, text, answers, notNow);
  const Way way = answer >= 0 && static_cast<std::size_t>(answer) < ways.size()
                      ? ways[static_cast<std::size_t>(answer)]
                      : Way::NotNow;
  if (way == Way::NotNow)
    return 0;
  // A backup with values outside the ranges is confirmed first; not confirmed, it is as "Not now".
  if (way == Way::Restore && !offeredBackupAccepted(ctx, *offered))
    return 0;
  if (hadChanges) {
    // Every other way replaces the changes made for another ESC type: they are kept in a file
    // first, as when an ESC with valid settings replaces them; nowhere to keep them, they stay.
    const std::optional<std::filesystem::path> kept = saveWindowChanges(ctx);
    if (!kept)
      return 0;
    tellUser(ctx,
             formatText(ctx.strings.load(res::TextId::OtherTypeChangesSavedShort),
                        {std::u16string_view(pathText(*kept))}),
             MessageIcon::Information);
  }
  switch (way) {
    case Way::Restore:
      // The user stores it afterwards, with the usual backup and read-back.
      if (offered->beforeFailedStore)
        state.failedStoreBackup.clear();
      takeIntoWindow(state, offered->entry.file.block);
      return state.block.blockLength();
    case Way::Defaults:
      if (ctx.window.loadDefaultsInteractively())
        return state.block.blockLength();
      return 0;
    case Way::KeepAsRead:
      takeIntoWindow(state, read);
      return read.blockLength();
    case Way::NotNow:
      break;
  }
  return 0;
}

// After a read that did not fail: what the window's block becomes, asking the user where their
// changes or the ESC's state call for it. Returns as readParameterBlock does.
int decideWindowBlock(LinkContext& ctx, EscReadOutcome outcome,
                      const params::EscParameterBlock& read, bool hadChanges, bool sameType) {
  ProgramState& state = ctx.state;
  if (outcome != EscReadOutcome::Complete) {
    state.escBlock.reset();
    if (hadChanges && sameType) {
      // The user's own block for this ESC type counts as valid: it can be stored at once.
      state.settingsMissing = false;
      std::u16string text = problemText(ctx, outcome, read);
      // Most likely the write that failed left the page so: its backup is the other way back.
      const std::optional<OfferedBackup> offered = backupToOffer(state);
      if (offered && offered->beforeFailedStore) {
        offerBackupInPlaceOfWindowValues(ctx, std::move(text), *offered);
        return state.block.blockLength();
      }
      appendWithinBuffer(text, u"\r\n\r\n");
      appendWithinBuffer(text, ctx.strings.load(res::TextId::UnstoredChangesKept));
      tellUser(ctx, text, MessageIcon::Information);
      return state.block.blockLength();
    }
    return offerRecovery(ctx, outcome, read, hadChanges);
  }

  state.escBlock = read;
  if (hadChanges) {
    if (sameType && state.block.blockLength() == read.blockLength()) {
      constexpr int kKeepMyChanges = 0;
      const int answer = askUser(ctx, ctx.strings.load(res::TextId::KeepOrTakeQuestion),
                                 {ctx.strings.load(res::TextId::KeepMyChanges),
                                  ctx.strings.load(res::TextId::TakeEscSettings)},
                                 kKeepMyChanges);
      if (answer != 1)
        return state.block.blockLength();  // kept: shown again, still to be stored
    } else {
      // Changes for another ESC type cannot go to this one: they are kept in a file first.
      const std::optional<std::filesystem::path> kept = saveWindowChanges(ctx);
      if (!kept) {
        // Nowhere to keep them: the window keeps them, and the ESC's settings wait.
        state.settingsMissing = true;
        return 0;
      }
      tellUser(ctx,
               formatText(ctx.strings.load(res::TextId::OtherTypeChangesSaved),
                          {std::u16string_view(pathText(*kept))}),
               MessageIcon::Information);
    }
  }
  takeIntoWindow(state, read);
  return read.blockLength();
}

}  // namespace

int readParameterBlock(LinkContext& ctx) {
  const ParameterBlockRead read = readParameterBlockBeforeLastPause(ctx);
  if (read.lastPauseOwed)
    pauseAfterTransfer(ctx);
  return read.blockLength;
}

ParameterBlockRead readParameterBlockBeforeLastPause(LinkContext& ctx) {
  ProgramState& state = ctx.state;
  const bool hadChanges = hasUnstoredChanges(state);
  const bool sameType = state.blockEsc.escTypeCode == state.session.escTypeCode();

  params::EscParameterBlock read;
  const EscReadOutcome outcome = readEscBlock(ctx, read, LastPause::LeaveToCaller);
  if (outcome == EscReadOutcome::Failed)
    return {};
  if (outcome == EscReadOutcome::Complete && !hadChanges) {
    // Nothing to ask or tell: the ESC's block goes into the window, and the pause is the caller's.
    state.escBlock = read;
    takeIntoWindow(state, read);
    return {read.blockLength(), true};
  }
  // Questions and messages follow, and perhaps a write: the pause comes first.
  pauseAfterTransfer(ctx);
  return {decideWindowBlock(ctx, outcome, read, hadChanges, sameType), false};
}

}  // namespace trimwerk::link
