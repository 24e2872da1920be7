// The message both programs give for a settings file whose values lie outside the family's
// ranges: the file, then one line per setting with its value and what is allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "res/string_table.h"
#include "settings/range_check.h"

namespace trimwerk::ui {

// How a line names its setting: by key for the command line ("bec-voltage"), by its label in the
// user's language for the window ("BEC voltage").
enum class SettingName { Key, Label };

// "FILE holds values that this ESC family does not allow:" and a line "NAME: VALUE (allowed:
// RANGE)" per setting, within the message buffer.
std::u16string outOfRangeText(const res::StringTable& strings, std::u16string_view file,
                              const std::vector<settings::OutOfRangeSetting>& found,
                              SettingName name);

}  // namespace trimwerk::ui
