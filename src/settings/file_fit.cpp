/*
 * Compares a settings file's ESC type and block length with an ESC's, as one EscForm value.
 */
#include "settings/file_fit.h"

namespace trimwerk::settings {

EscForm escFormOf(const SettingsFile& file) {
  return {file.esc.type(), file.block.blockLength()};
}

bool fitsEsc(const SettingsFile& file, const EscForm& esc) {
  return escFormOf(file) == esc;
}

}  // namespace trimwerk::settings
