// The backup folder: a settings file of the ESC's settings as last read, saved before every write
// to the ESC, and the user's unsaved changes when another ESC type replaces them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/esc_type.h"
#include "res/text_id.h"
#include "settings/file_fit.h"
#include "settings/settings_file.h"

namespace trimwerk::settings {

// The user's backup folder when none is given, one file per platform (backup_folder_posix.cpp,
// backup_folder_windows.cpp). On Linux $XDG_DATA_HOME/trimwerk/backups, or
// ~/.local/share/trimwerk/backups when XDG_DATA_HOME is unset or not absolute; empty when neither
// it nor HOME gives a folder. `getenv` is injectable for tests. On Windows
// %LOCALAPPDATA%\Trimwerk\backups, the user's local application data folder as Windows names it
// (not from the environment); empty when Windows names none.
std::filesystem::path defaultBackupFolder(const char* (*getenv)(const char*) = nullptr);

// How the platform's texts name the default backup folder and where it comes from.
struct DefaultBackupFolderTexts {
  std::string_view spelled;   // for help texts: "$XDG_DATA_HOME/trimwerk/backups, or ..."
  std::string_view notFound;  // English: why there is none, "neither XDG_DATA_HOME nor HOME ..."
  // String-table ids of the messages that no folder was found and what to do.
  res::TextId notFoundWindowText{};   // the window's
  res::TextId notFoundConsoleText{};  // trimwerk-cli's
};
const DefaultBackupFolderTexts& defaultBackupFolderTexts();

struct BackupResult {
  // The backup that holds the settings (new or the newest existing), as a full path when the
  // working folder can be had.
  std::filesystem::path path;
  bool created = false;  // false when the newest backup of this ESC type held the same bytes
  std::string error;     // empty on success; else why nothing was saved (English)
  bool ok() const { return error.empty(); }
};

// Saves `file` as FAMILY-SIZE-YYYYMMDD-HHMMSS.json (UTC of `now`, e.g. TALON-200-20261212-203015)
// in `folder`, creating the folder (0700) when missing; "-2", "-3" ... is added when the name
// exists. No new file when the newest backup of the same ESC type holds the same block bytes
// ("-unsaved" files do not count). `file.savedAt` is set from `now` and `file.backupNumber` one
// higher than any in the folder; the block is saved exactly as given, so a block with a bad
// checksum (or another length, clamped to 92 bytes) is saved too, though listBackups will never
// offer it. Fails (nothing written) when `folder` is empty.
BackupResult saveBackup(const std::filesystem::path& folder, const SettingsFile& file,
                        std::chrono::system_clock::time_point now);

// Saves changes that were not stored as FAMILY-SIZE-YYYYMMDD-HHMMSS-unsaved.json (within one
// second FAMILY-SIZE-YYYYMMDD-HHMMSS-2-unsaved.json and on); always a new file, numbered as
// saveBackup numbers. The block's checksum is stored first (for an 80- or 92-byte block), so the
// file can be loaded again.
BackupResult saveUnsavedChanges(const std::filesystem::path& folder, const SettingsFile& file,
                                std::chrono::system_clock::time_point now);

struct BackupEntry {
  std::filesystem::path path;
  SettingsFile file;     // as read; files that cannot be read are left out of the list
  bool unsaved = false;  // an "-unsaved" file
};

// The readable backups in `folder` (files named *.json, not starting with '.'), newest first:
// the order they were saved in, which the wrong clock of one save cannot change. That is the
// higher "backupNumber" first; files without one (saved by older versions) come after all that
// have one, by "savedAt" and within one second the higher "-N". Only those of `type` (family and
// size) when given. Paths are full when the working folder can be had. Empty when the folder is
// missing or cannot be read.
std::vector<BackupEntry> listBackups(const std::filesystem::path& folder,
                                     std::optional<params::EscType> type = std::nullopt);

// The newest backup of `type` that holds what an ESC held ("-unsaved" files never were in one);
// nullopt when there is none.
std::optional<BackupEntry> newestBackup(const std::filesystem::path& folder, params::EscType type);

// The newest of those that fits `esc` (see fitsEsc): a way back that can be written to it.
std::optional<BackupEntry> newestBackupFitting(const std::filesystem::path& folder,
                                               const EscForm& esc);

// "savedAt" as people read it: "2026-12-12 20:30:15 UTC" from "2026-12-12T20:30:15Z".
std::string savedAtForPeople(std::string_view savedAt);

}  // namespace trimwerk::settings
