// The default backup folder on Linux: the XDG base directory rules.
#include <cstdlib>
#include <string_view>

#include "res/text_id.h"
#include "settings/backup_folder.h"

namespace trimwerk::settings {

std::filesystem::path defaultBackupFolder(const char* (*getenv)(const char*)) {
  auto lookup = [getenv](const char* name) -> std::string_view {
    const char* value = getenv ? getenv(name) : std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
  };
  // The XDG base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
  const std::filesystem::path dataHome(lookup("XDG_DATA_HOME"));
  if (dataHome.is_absolute())
    return dataHome / "trimwerk" / "backups";
  const std::filesystem::path home(lookup("HOME"));
  if (home.is_absolute())
    return home / ".local" / "share" / "trimwerk" / "backups";
  return {};
}

const DefaultBackupFolderTexts& defaultBackupFolderTexts() {
  static const DefaultBackupFolderTexts texts{
      "$XDG_DATA_HOME/trimwerk/backups, or ~/.local/share/trimwerk/backups",
      "neither XDG_DATA_HOME nor HOME names one", res::TextId::NoBackupFolder,
      res::TextId::CliNoBackupFolder};
  return texts;
}

}  // namespace trimwerk::settings
