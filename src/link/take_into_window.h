// The one way a block becomes the window's: read from the ESC, restored from a backup, opened from
// a file, loaded as defaults, or given to the ESC by trimwerk-cli. The window's block is then valid
// and ready to be stored, no longer waits for the ESC's own settings, and belongs to the ESC and
// adapter it was taken for, which backups and "-unsaved" files are named and matched by.
#pragma once

#include "link/program_state.h"
#include "params/esc_parameter_block.h"
#include "settings/settings_file.h"

namespace trimwerk::link {

// Takes `block` for the ESC and adapter of the session. Returns true when the ESC's settings were
// missing until now: the view shows the block's controls again.
bool takeIntoWindow(ProgramState& state, const params::EscParameterBlock& block);

// Takes a file's block: for the connected ESC and adapter while the session is open, else (the
// session closed after a failed write) for the ESC and adapter the file names. Returns as above.
bool takeIntoWindow(ProgramState& state, const settings::SettingsFile& file);

}  // namespace trimwerk::link
