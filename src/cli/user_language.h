// The user's interface language as the platform tells it, for trimwerk-cli's texts where --lang
// does not choose. One file per platform (user_language_posix.cpp, user_language_windows.cpp).
#pragma once

#include "res/string_table.h"

namespace trimwerk::cli {

// On POSIX systems the environment's, as the window takes it (languageFromEnvironment in cli.h,
// with `getenv`; null: the process environment). On Windows the user's interface language
// (GetUserDefaultUILanguage): German for every German variant, English for any other; `getenv`
// is not asked.
res::Language userInterfaceLanguage(const char* (*getenv)(const char*));

}  // namespace trimwerk::cli
