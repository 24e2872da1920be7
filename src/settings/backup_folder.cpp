#include "settings/backup_folder.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "params/checksum.h"
#include "settings/file_system.h"
#include "settings/number_text.h"
#include "settings/utf8_path.h"

namespace trimwerk::settings {
namespace {

constexpr std::string_view kExtension = ".json";
constexpr std::string_view kUnsavedMark = "-unsaved";
// Enough for every save in one second; a folder that has them all is refused, not looped over.
constexpr int kMaxNumberInOneSecond = 999;

std::string decimal(std::uint64_t value) {
  return decimalText(value);
}

// The family as a file name holds it: no spaces.
std::string familyForFileName(std::uint16_t familyCode) {
  std::string name(params::familyName(familyCode));
  if (name.empty())
    return "FAMILY" + decimal(familyCode);
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

// "20261212-203015" from "2026-12-12T20:30:15Z".
std::string fileNameTime(const std::string& savedAt) {
  std::string digits;
  for (char c : savedAt) {
    if (c >= '0' && c <= '9')
      digits += c;
  }
  if (digits.size() < 8)
    return digits;
  return digits.substr(0, 8) + "-" + digits.substr(8);
}

std::string backupFileName(const SettingsFile& file, int number, bool unsaved) {
  const params::EscType type = file.esc.type();
  std::string name =
      familyForFileName(type.family) + "-" + decimal(type.size) + "-" + fileNameTime(file.savedAt);
  if (number > 1)
    name += "-" + decimal(static_cast<std::uint64_t>(number));
  if (unsaved)
    name += kUnsavedMark;
  return name + std::string(kExtension);
}

// The folder as a full path, so that messages name a file that can be found from anywhere; as
// given when the working folder cannot be had.
std::filesystem::path fullPath(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(folder, error);
  return error ? folder : full;
}

// One higher than any number in the folder: the file saved next is the newest.
std::uint64_t nextBackupNumber(const std::vector<BackupEntry>& entries) {
  std::uint64_t highest = 0;
  for (const BackupEntry& entry : entries)
    highest = std::max(highest, entry.file.backupNumber.value_or(0));
  return highest + 1;
}

// Writes the file under the first free name, numbered after every file in the folder; never
// replaces a file.
BackupResult saveUnderFreeName(const std::filesystem::path& folder, const SettingsFile& file,
                               bool unsaved) {
  if (folder.empty())
    return {{}, false, "no backup folder: " + std::string(defaultBackupFolderTexts().notFound)};
  if (std::string error = files::makePrivateFolder(folder); !error.empty())
    return {{}, false, std::move(error)};
  SettingsFile numbered = file;
  numbered.backupNumber = nextBackupNumber(listBackups(folder));
  const std::string text = settingsFileText(numbered);
  const std::filesystem::path full = fullPath(folder);
  for (int number = 1; number <= kMaxNumberInOneSecond; ++number) {
    const std::filesystem::path path = full / backupFileName(file, number, unsaved);
    const files::WriteOutcome outcome =
        files::writeAtomically(path, text, files::ExistingFile::Keep);
    if (outcome.exists)
      continue;
    if (!outcome.error.empty())
      return {{}, false, outcome.error};
    return {path, true, {}};
  }
  return {{},
          false,
          "more than " + decimal(kMaxNumberInOneSecond) + " backups of the same second in " +
              utf8Path(folder)};
}

// Newest first by the order of saving: the higher number, and every numbered file before those
// of older versions. Without numbers (or with the same number, from two programs saving at
// once) by "savedAt"; within one second the later save has the longer name ("-2" and on, and
// "-10" after "-9"), and names of one length sort as text.
bool newerFirst(const BackupEntry& a, const BackupEntry& b) {
  const std::optional<std::uint64_t>& numberA = a.file.backupNumber;
  const std::optional<std::uint64_t>& numberB = b.file.backupNumber;
  if (numberA.has_value() != numberB.has_value())
    return numberA.has_value();
  if (numberA && *numberA != *numberB)
    return *numberA > *numberB;
  if (a.file.savedAt != b.file.savedAt)
    return a.file.savedAt > b.file.savedAt;
  const std::string nameA = utf8Path(a.path.filename());
  const std::string nameB = utf8Path(b.path.filename());
  if (nameA.size() != nameB.size())
    return nameA.size() > nameB.size();
  return nameA > nameB;
}

// The newest backup of `type` that holds what an ESC held ("-unsaved" files never were in one) and
// that `wanted` takes.
template <typename Wanted>
std::optional<BackupEntry> newestHeldBackup(const std::filesystem::path& folder,
                                            params::EscType type, Wanted wanted) {
  for (BackupEntry& entry : listBackups(folder, type)) {
    if (!entry.unsaved && wanted(entry.file))
      return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace

BackupResult saveBackup(const std::filesystem::path& folder, const SettingsFile& file,
                        std::chrono::system_clock::time_point now) {
  // Only the newest backup counts: settings that went back to older ones are saved again, so the
  // newest backup is always what the ESC held before the latest write.
  const std::optional<BackupEntry> newest = newestBackup(folder, file.esc.type());
  if (newest && params::sameBlockBytes(newest->file.block, file.block))
    return {newest->path, false, {}};
  SettingsFile dated = file;
  dated.savedAt = savedAtText(now);
  return saveUnderFreeName(folder, dated, false);
}

BackupResult saveUnsavedChanges(const std::filesystem::path& folder, const SettingsFile& file,
                                std::chrono::system_clock::time_point now) {
  SettingsFile dated = file;
  dated.savedAt = savedAtText(now);
  checksumUsersBlock(dated);
  return saveUnderFreeName(folder, dated, true);
}

std::vector<BackupEntry> listBackups(const std::filesystem::path& folder,
                                     std::optional<params::EscType> type) {
  std::vector<BackupEntry> entries;
  if (folder.empty())
    return entries;
  std::error_code error;
  std::filesystem::directory_iterator it(fullPath(folder), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::string name = utf8Path(path.filename());
    if (!name.ends_with(kExtension) || name.starts_with("."))
      continue;  // not a settings file, or a temporary file of a write in progress
    FileReadResult read = readSettingsFile(path);
    if (!read.file)
      continue;
    if (type && read.file->esc.type() != *type)
      continue;
    const std::string stem = name.substr(0, name.size() - kExtension.size());
    entries.push_back({path, std::move(*read.file), stem.ends_with(kUnsavedMark)});
  }
  std::sort(entries.begin(), entries.end(), newerFirst);
  return entries;
}

std::optional<BackupEntry> newestBackup(const std::filesystem::path& folder, params::EscType type) {
  return newestHeldBackup(folder, type, [](const SettingsFile&) { return true; });
}

std::optional<BackupEntry> newestBackupFitting(const std::filesystem::path& folder,
                                               const EscForm& esc) {
  return newestHeldBackup(folder, esc.type,
                          [&esc](const SettingsFile& file) { return fitsEsc(file, esc); });
}

std::string savedAtForPeople(std::string_view savedAt) {
  std::string text(savedAt);
  if (const auto t = text.find('T'); t != std::string::npos)
    text[t] = ' ';
  if (text.ends_with('Z')) {
    text.pop_back();
    text += " UTC";
  }
  return text;
}

}  // namespace trimwerk::settings
