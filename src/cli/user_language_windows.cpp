// The interface language on Windows: the user's, as Windows shows its own texts in.
#include <windows.h>

#include "cli/user_language.h"

namespace trimwerk::cli {

res::Language userInterfaceLanguage(const char* (*)(const char*)) {
  // German of every country (de-DE, de-AT, de-CH, ...) shares the primary language.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? res::Language::German
                                                                   : res::Language::English;
}

}  // namespace trimwerk::cli
