// The interface language on POSIX systems: the locale variables of the environment.
#include "cli/cli.h"
#include "cli/user_language.h"

namespace trimwerk::cli {

res::Language userInterfaceLanguage(const char* (*getenv)(const char*)) {
  return languageFromEnvironment(getenv);
}

}  // namespace trimwerk::cli
