// Values outside the family's ranges in a settings file or backup, before its block goes anywhere:
// the message both programs give (one line per setting, with its value and what is allowed), and
// the window's question whether to take such a file all the same. Every way a file or backup
// reaches the window's block asks it: Open, the backups dialog and the recovery's offers alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/window_port.h"
#include "res/string_table.h"
#include "settings/range_check.h"
#include "settings/settings_file.h"

namespace trimwerk::link {

// How a line names its setting: by key for the command line ("bec-voltage"), by its label in the
// user's language for the window ("BEC voltage").
enum class SettingName { Key, Label };

// "FILE holds values that this ESC family does not allow:" and a line "NAME: VALUE (allowed:
// RANGE)" per setting, within the message buffer.
std::u16string outOfRangeText(const res::StringTable& strings, std::u16string_view file,
                              const std::vector<settings::OutOfRangeSetting>& found,
                              SettingName name);

// True when every value of `file` (named `name`) lies within its family's ranges, or when the
// user, asked with the list, answers "Load them all the same". "Do not load", Escape, the close
// button and a window that cannot ask give false: nothing is taken.
bool outOfRangeAccepted(WindowPort& window, const res::StringTable& strings,
                        std::u16string_view name, const settings::SettingsFile& file);

}  // namespace trimwerk::link
