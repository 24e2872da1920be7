#include "link/unstored_changes.h"

#include "link/settings_snapshot.h"

namespace trimwerk::link {

settings::BackupResult saveUnstoredChanges(const ProgramState& state) {
  if (state.backupFolder.empty())
    return settings::BackupResult{{}, false, "no backup folder"};
  const auto now = state.clock();
  settings::SettingsFile unsaved = settingsSnapshot(state.session, state.block, now);
  // The changes belong to the ESC they were made for, which may be gone or replaced by now.
  unsaved.esc = state.blockEsc;
  unsaved.adapter = state.blockAdapter;
  return settings::saveUnsavedChanges(state.backupFolder, unsaved, now);
}

}  // namespace trimwerk::link
