// The default backup folder on Windows: Trimwerk\backups in the user's local application data
// folder, as Windows names it (the environment's LOCALAPPDATA can be changed by anyone who starts
// the program; the known folder is the user's own).
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "res/text_id.h"
#include "settings/backup_folder.h"

namespace trimwerk::settings {

std::filesystem::path defaultBackupFolder(const char* (*)(const char*)) {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr,
                                              &folder);
  std::filesystem::path backups;
  if (SUCCEEDED(result) && folder != nullptr && folder[0] != L'\0')
    backups = std::filesystem::path(folder) / L"Trimwerk" / L"backups";
  CoTaskMemFree(folder);  // also when the call failed
  return backups;
}

const DefaultBackupFolderTexts& defaultBackupFolderTexts() {
  static const DefaultBackupFolderTexts texts{
      "%LOCALAPPDATA%\\Trimwerk\\backups",
      "Windows names no local application data folder for this user",
      res::TextId::NoFolderBackupsFound, res::TextId::NoBackupFolderWindows};
  return texts;
}

}  // namespace trimwerk::settings
