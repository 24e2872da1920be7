// The backup folder: a settings file of the ESC's settings as last read, saved before every write
// to the ESC, and the user's unsaved changes when another ESC type replaces them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "params/esc_type.h"
#include "settings/settings_file.h"

namespace trimwerk::settings {

// $XDG_DATA_HOME/trimwerk/backups, or ~/.local/share/trimwerk/backups when XDG_DATA_HOME is unset
// or not absolute; empty when neither it nor HOME gives a folder. `getenv` is injectable for tests.
std::filesystem::path defaultBackupFolder(const char* (*getenv)(const char*) = nullptr);

struct BackupResult {
  std::filesystem::path path;  // the backup that holds the settings (new or the newest existing)
  bool created = false;        // false when the newest backup of this ESC type held the same bytes
  std::string error;           // empty on success; else why nothing was saved (English)
  bool ok() const { return error.empty(); }
};

// Saves `file` as FAMILY-SIZE-YYYYMMDD-HHMMSS.json (UTC of `now`, e.g. TALON-200-20261212-203015)
// in `folder`, creating the folder (0700) when missing; "-2", "-3" ... is added when the name
// exists. No new file when the newest backup of the same ESC type holds the same block bytes
// ("-unsaved" files do not count). `file.savedAt` is set from `now`; the block is saved exactly as
// given, so a block with a bad checksum (or another length, clamped to 92 bytes) is saved too,
// though listBackups will never offer it. Fails (nothing written) when `folder` is empty.
BackupResult saveBackup(const std::filesystem::path& folder, const SettingsFile& file,
                        std::chrono::system_clock::time_point now);

// Saves changes that were not stored as FAMILY-SIZE-YYYYMMDD-HHMMSS-unsaved.json (within one
// second FAMILY-SIZE-YYYYMMDD-HHMMSS-2-unsaved.json and on); always a new file. The block's
// checksum is stored first (for an 80- or 92-byte block), so the file can be loaded again.
BackupResult saveUnsavedChanges(const std::filesystem::path& folder, const SettingsFile& file,
                                std::chrono::system_clock::time_point now);

struct BackupEntry {
  std::filesystem::path path;
  SettingsFile file;     // as read; files that cannot be read are left out of the list
  bool unsaved = false;  // an "-unsaved" file
};

// The readable backups in `folder` (files named *.json, not starting with '.'), newest first (by
// "savedAt", then the higher "-N"); only those of `type` (family and size) when given. Empty when
// the folder is missing or cannot be read.
std::vector<BackupEntry> listBackups(const std::filesystem::path& folder,
                                     std::optional<params::EscType> type = std::nullopt);

}  // namespace trimwerk::settings
