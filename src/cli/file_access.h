// Settings files as the sub-commands take them: read and refused with a message, and checked to
// fit the connected ESC.
#pragma once

#include <optional>
#include <string>

#include "cli/command_run.h"
#include "settings/settings_file.h"

namespace trimwerk::cli {

// A path as messages name it: `-` is "standard input".
std::u16string shownPath(const CommandRun& run, const std::string& path);

// The file at `path` (standard input for `-`), or nullopt after telling the user why it is refused.
std::optional<settings::SettingsFile> readFileOrTell(CommandRun& run, const std::string& path);

// Whether the file's settings are for the connected ESC: the same family and size, and the same
// block form. Tells the user when they are not.
bool fitsConnectedEsc(CommandRun& run, const std::string& path, const settings::SettingsFile& file,
                      const link::ProgramState& state);

}  // namespace trimwerk::cli
