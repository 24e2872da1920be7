/*
 * Offers the user a backup to go back to after the ESC's settings were lost or a store went wrong.
 * backupToOffer prefers the backup saved before a failed store and otherwise takes the newest one
 * in the folder that fits the connected ESC; describeOfferedBackup adds how it differs from the
 * window. Here a backup is taken in only after the user's answer, the out-of-range confirmation
 * and a saved copy of the window's changes.
 */
#include "link/way_back.h"

#include "link/message_text.h"
#include "link/out_of_range_question.h"
#include "link/settings_snapshot.h"
#include "link/take_into_window.h"
#include "link/unstored_changes.h"
#include "link/user_messages.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"

namespace trimwerk::link {

std::optional<OfferedBackup> backupToOffer(const ProgramState& state) {
  const settings::EscForm esc = connectedEscForm(state);
  // A failed-store backup that cannot be read, or no longer fits the connected ESC, does not end
  // the search: the newest fitting backup is tried next.
  if (!state.failedStoreBackup.empty()) {
    settings::FileReadResult read = settings::readSettingsFile(state.failedStoreBackup);
    if (read.file && settings::fitsEsc(*read.file, esc))
      return OfferedBackup{{state.failedStoreBackup, std::move(*read.file), false}, true};
  }
  if (std::optional<settings::BackupEntry> newest =
          settings::newestBackupFitting(state.backupFolder, esc))
    return OfferedBackup{std::move(*newest), false};
  return std::nullopt;
}

std::u16string describeOfferedBackup(const LinkContext& ctx, const OfferedBackup& offered) {
  const settings::SettingsFile& file = offered.entry.file;
  const std::u16string path = pathText(offered.entry.path);
  const std::u16string saved = utf16FromUtf8(settings::savedAtForPeople(file.savedAt));
  std::u16string text =
      formatText(ctx.strings.load(offered.beforeFailedStore ? res::TextId::BackupBeforeFailedWriteIs
                                                            : res::TextId::NewestBackupIs),
                 {std::u16string_view(path), std::u16string_view(saved)});
  const ProgramState& state = ctx.state;
  if (!state.blockValid)
    return text;  // the fields show nothing: every value would differ (no window: trimwerk-cli)
  appendWithinBuffer(text, u"\r\n");
  const params::EscType type = file.esc.type();
  // Values are compared only within one ESC type; a backup for another type gets a line saying
  // there is nothing to compare instead of a list.
  if (state.blockEsc.type() != type) {
    appendWithinBuffer(text, ctx.strings.load(res::TextId::NoWindowSettingsToCompare));
    return text;
  }
  const res::StringTable& strings = ctx.strings;
  // Each difference carries a label and two texts, the window's value then the backup's, which
  // fill one WindowBackupLine each.
  const std::vector<settings::Difference> differences = settings::valueDifferences(
      state.block, file.block, type, [&strings](res::TextId id) { return strings.load(id); });
  if (differences.empty()) {
    appendWithinBuffer(text, ctx.strings.load(res::TextId::BackupHoldsWindowValues));
    return text;
  }
  appendWithinBuffer(text, ctx.strings.load(res::TextId::BackupDiffersIn));
  for (const settings::Difference& difference : differences) {
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(text, formatText(ctx.strings.load(res::TextId::WindowBackupLine),
                                        {std::u16string_view(difference.label),
                                         std::u16string_view(difference.before),
                                         std::u16string_view(difference.after)}));
  }
  return text;
}

bool offeredBackupAccepted(LinkContext& ctx, const OfferedBackup& offered) {
  return outOfRangeAccepted(ctx.window, ctx.strings, pathText(offered.entry.path),
                            offered.entry.file);
}

std::optional<std::filesystem::path> saveWindowChanges(LinkContext& ctx) {
  ProgramState& state = ctx.state;
  // The missing-folder text is the default reason; only a set folder whose save fails replaces it
  // with the save's own error.
  std::u16string reason = ctx.strings.load(settings::defaultBackupFolderTexts().notFoundWindowText);
  if (!state.backupFolder.empty()) {
    const settings::BackupResult saved = saveUnstoredChanges(state);
    if (saved.ok())
      return saved.path;
    reason = utf16FromUtf8(saved.error);
  }
  tellUser(ctx,
           formatText(ctx.strings.load(res::TextId::WindowValuesNotSaved),
                      {std::u16string_view(reason)}),
           MessageIcon::Error);
  return std::nullopt;
}

bool offerBackupInPlaceOfWindowValues(LinkContext& ctx, std::u16string text,
                                      const OfferedBackup& offered) {
  if (!text.empty())
    appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, ctx.strings.load(res::TextId::ValuesStillInWindowOrTakeBackup));
  appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, describeOfferedBackup(ctx, offered));
  constexpr int kKeepWindowValues = 0;
  // Only index 1 restores: -1, when nobody can be asked, keeps the window's values as well.
  const int answer = askUser(ctx, text,
                             {ctx.strings.load(res::TextId::KeepMyChanges),
                              ctx.strings.load(res::TextId::RestoreBackupBeforeFailedWrite)},
                             kKeepWindowValues);
  if (answer != 1)
    return false;  // kept, also on Escape or close
  if (!offeredBackupAccepted(ctx, offered))
    return false;  // values outside the ranges not confirmed: the window's stay
  // The window's changes go to a file before the backup replaces them; when that fails
  // saveWindowChanges has already told the user and nothing is taken.
  const std::optional<std::filesystem::path> kept = saveWindowChanges(ctx);
  if (!kept)
    return false;
  takeIntoWindow(ctx.state, offered.entry.file);
  if (offered.beforeFailedStore)
    ctx.state.failedStoreBackup.clear();
  tellUser(ctx,
           formatText(ctx.strings.load(res::TextId::ValuesSavedWindowShowsBackup),
                      {std::u16string_view(pathText(*kept)),
                       std::u16string_view(pathText(offered.entry.path))}),
           MessageIcon::Information);
  return true;
}

bool offerBackupAfterFailedStore(LinkContext& ctx, const StoreReport& report) {
  // Only a failed write or a read-back that differs leaves the ESC holding something other than
  // the window; every other outcome offers and tells nothing.
  if (report.outcome != StoreOutcome::WriteFailed && report.outcome != StoreOutcome::Mismatch)
    return false;
  // With no backup named in the report there is nothing to offer, only the note that the window
  // still holds the values.
  if (report.backup.empty()) {
    tellUser(ctx, ctx.strings.load(res::TextId::ValuesStillInWindow), MessageIcon::Information);
    return false;
  }
  settings::FileReadResult read = settings::readSettingsFile(report.backup);
  // Without its ESC the window cannot show other settings: the backup is named now and offered
  // when the ESC is read again. One that is gone or changed since is only named.
  if (!ctx.state.session.isOpen() || !read.file) {
    tellUser(ctx,
             formatText(ctx.strings.load(res::TextId::ValuesStillInWindowWithBackup),
                        {std::u16string_view(pathText(report.backup))}),
             MessageIcon::Information);
    return false;
  }
  const OfferedBackup offered{{report.backup, std::move(*read.file), false}, true};
  if (!offerBackupInPlaceOfWindowValues(ctx, {}, offered))
    return false;
  // After the backup is taken the view and its fields are redrawn so the window shows its values;
  // true tells the caller the window changed.
  ctx.window.refreshView();
  ctx.window.populateFields();
  return true;
}

}  // namespace trimwerk::link
