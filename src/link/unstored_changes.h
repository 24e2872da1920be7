// The window's changes that the ESC does not hold, kept as an "-unsaved" settings file in the
// backup folder before anything could lose them.
#pragma once

#include "link/program_state.h"
#include "settings/backup_folder.h"

namespace trimwerk::link {

// Saves the window's block as a file of changes not stored, for the ESC and adapter it was read
// from or edited for, stamped with the state's clock. Fails (nothing written) without a backup
// folder.
settings::BackupResult saveUnstoredChanges(const ProgramState& state);

}  // namespace trimwerk::link
