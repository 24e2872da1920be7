// The language of the user's interface, as the desktop names it, for the program's texts.
#pragma once

#include "res/string_table.h"

namespace trimwerk::app {

// German where the desktop's first interface language is German, English otherwise.
res::Language userInterfaceLanguage();

}  // namespace trimwerk::app
