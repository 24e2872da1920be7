#include "link/way_back.h"

#include "link/message_text.h"
#include "link/settings_snapshot.h"
#include "link/unstored_changes.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"
#include "settings/utf8_path.h"

namespace trimwerk::link {
namespace {

constexpr std::uint16_t kCaptionId = 20300;

std::u16string pathText(const std::filesystem::path& path) {
  return utf16FromUtf8(settings::utf8Path(path));
}

void tell(LinkContext& ctx, const std::u16string& text, MessageIcon icon) {
  ctx.window.showMessage(MessageOwner::MainWindow, ctx.strings.load(kCaptionId), text, icon);
}

// The window takes a backup's block: settings valid and ready to be stored, for the connected ESC,
// or (the session closed after a failed write) for the ESC the backup names.
void takeIntoWindow(ProgramState& state, const settings::SettingsFile& file) {
  state.block = file.block;
  state.blockValid = true;
  state.settingsMissing = false;
  if (state.session.isOpen()) {
    const settings::SettingsFile records =
        settingsSnapshot(state.session, file.block, state.clock());
    state.blockEsc = records.esc;
    state.blockAdapter = records.adapter;
  } else {
    state.blockEsc = file.esc;
    state.blockAdapter = file.adapter;
  }
}

}  // namespace

std::optional<OfferedBackup> backupToOffer(const ProgramState& state, params::EscType type) {
  if (!state.failedStoreBackup.empty()) {
    settings::FileReadResult read = settings::readSettingsFile(state.failedStoreBackup);
    if (read.file && read.file->esc.type() == type)
      return OfferedBackup{{state.failedStoreBackup, std::move(*read.file), false}, true};
  }
  if (std::optional<settings::BackupEntry> newest =
          settings::newestBackup(state.backupFolder, type))
    return OfferedBackup{std::move(*newest), false};
  return std::nullopt;
}

std::u16string describeOfferedBackup(const LinkContext& ctx, const OfferedBackup& offered) {
  const settings::SettingsFile& file = offered.entry.file;
  const std::u16string path = pathText(offered.entry.path);
  const std::u16string saved = utf16FromUtf8(settings::savedAtForPeople(file.savedAt));
  std::u16string text = formatText(ctx.strings.load(offered.beforeFailedStore ? 20320 : 20319),
                                   {std::u16string_view(path), std::u16string_view(saved)});
  const ProgramState& state = ctx.state;
  if (!state.blockValid)
    return text;  // the fields show nothing: every value would differ (no window: trimwerk-cli)
  appendWithinBuffer(text, u"\r\n");
  const params::EscType type = file.esc.type();
  if (state.blockEsc.type() != type) {
    appendWithinBuffer(text, ctx.strings.load(20324));
    return text;
  }
  const res::StringTable& strings = ctx.strings;
  const std::vector<settings::Difference> differences = settings::valueDifferences(
      state.block, file.block, type, [&strings](std::uint16_t id) { return strings.load(id); });
  if (differences.empty()) {
    appendWithinBuffer(text, ctx.strings.load(20323));
    return text;
  }
  appendWithinBuffer(text, ctx.strings.load(20321));
  for (const settings::Difference& difference : differences) {
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(
        text, formatText(ctx.strings.load(20322), {std::u16string_view(difference.label),
                                                   std::u16string_view(difference.before),
                                                   std::u16string_view(difference.after)}));
  }
  return text;
}

std::optional<std::filesystem::path> saveWindowChanges(LinkContext& ctx) {
  ProgramState& state = ctx.state;
  std::u16string reason = ctx.strings.load(settings::defaultBackupFolderTexts().notFoundWindowText);
  if (!state.backupFolder.empty()) {
    const settings::BackupResult saved = saveUnstoredChanges(state);
    if (saved.ok())
      return saved.path;
    reason = utf16FromUtf8(saved.error);
  }
  tell(ctx, formatText(ctx.strings.load(20329), {std::u16string_view(reason)}), MessageIcon::Error);
  return std::nullopt;
}

bool offerBackupInPlaceOfWindowValues(LinkContext& ctx, std::u16string text,
                                      const OfferedBackup& offered) {
  if (!text.empty())
    appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, ctx.strings.load(20326));
  appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, describeOfferedBackup(ctx, offered));
  constexpr int kKeepWindowValues = 0;
  const int answer =
      ctx.window.askQuestion(ctx.strings.load(kCaptionId), text,
                             {ctx.strings.load(20308), ctx.strings.load(20325)}, kKeepWindowValues);
  if (answer != 1)
    return false;  // kept, also on Escape or close
  const std::optional<std::filesystem::path> kept = saveWindowChanges(ctx);
  if (!kept)
    return false;
  takeIntoWindow(ctx.state, offered.entry.file);
  if (offered.beforeFailedStore)
    ctx.state.failedStoreBackup.clear();
  tell(ctx,
       formatText(ctx.strings.load(20327), {std::u16string_view(pathText(*kept)),
                                            std::u16string_view(pathText(offered.entry.path))}),
       MessageIcon::Information);
  return true;
}

bool offerBackupAfterFailedStore(LinkContext& ctx, const StoreReport& report) {
  if (report.outcome != StoreOutcome::WriteFailed && report.outcome != StoreOutcome::Mismatch)
    return false;
  if (report.backup.empty()) {
    tell(ctx, ctx.strings.load(20315), MessageIcon::Information);
    return false;
  }
  settings::FileReadResult read = settings::readSettingsFile(report.backup);
  // Without its ESC the window cannot show other settings: the backup is named now and offered
  // when the ESC is read again. One that is gone or changed since is only named.
  if (!ctx.state.session.isOpen() || !read.file) {
    tell(ctx, formatText(ctx.strings.load(20314), {std::u16string_view(pathText(report.backup))}),
         MessageIcon::Information);
    return false;
  }
  const OfferedBackup offered{{report.backup, std::move(*read.file), false}, true};
  if (!offerBackupInPlaceOfWindowValues(ctx, {}, offered))
    return false;
  ctx.window.refreshView();
  ctx.window.populateFields();
  return true;
}

}  // namespace trimwerk::link
