// The backup folder: names from the time, no duplicates of the newest backup, numbers within one
// second, unsaved changes, the list, the folder's creation (the rules of each platform in
// backup_folder_posix_test.cpp and backup_folder_windows_test.cpp).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample_settings_file.h"
#include "settings/backup_folder.h"
#include "temp_folder.h"

namespace trimwerk::settings {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2026-12-12 20:30:15 UTC.
const std::chrono::system_clock::time_point kTime =
    std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 12} + 20h + 30min + 15s;

std::vector<std::string> namesOf(const std::vector<BackupEntry>& entries) {
  std::vector<std::string> names;
  for (const BackupEntry& entry : entries)
    names.push_back(entry.path.filename().string());
  return names;
}

class BackupFolder : public ::testing::Test {
 protected:
  testing::TempFolder temp;
  fs::path folder = temp.path() / "backups";
};

TEST_F(BackupFolder, NamedAfterFamilySizeAndUtcTime) {
  const BackupResult talon = saveBackup(folder, testing::talonFile(), kTime + 400ms);
  ASSERT_TRUE(talon.ok()) << talon.error;
  EXPECT_TRUE(talon.created);
  EXPECT_EQ(talon.path, folder / "TALON-60-20261212-203015.json");

  const BackupResult vesta =
      saveBackup(folder, testing::sampleFile(testing::kVestaZev80, testing::kOrcaImage), kTime);
  ASSERT_TRUE(vesta.ok()) << vesta.error;
  EXPECT_EQ(vesta.path, folder / "VESTA-Zev-80-20261212-203015.json");

  const FileReadResult read = readSettingsFile(talon.path);
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  EXPECT_EQ(read.file->savedAt, "2026-12-12T20:30:15Z");
  EXPECT_EQ(read.file->block, testing::talonFile().block);
}

TEST_F(BackupFolder, SameBytesAgainMakeNoNewFile) {
  const BackupResult first = saveBackup(folder, testing::talonFile(), kTime);
  ASSERT_TRUE(first.ok()) << first.error;
  SettingsFile later = testing::talonFile();
  later.adapter.version = 0x00030000;  // only the bytes of the block count
  const BackupResult second = saveBackup(folder, later, kTime + 1h);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_FALSE(second.created);
  EXPECT_EQ(second.path, first.path);
  EXPECT_EQ(testing::namesIn(folder), std::vector<std::string>{"TALON-60-20261212-203015.json"});
}

TEST_F(BackupFolder, OtherBytesMakeANewFile) {
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime).ok());
  SettingsFile changed = testing::talonFile();
  changed.block.bytes()[16] = 0x70;  // a damaged block is backed up as it is, too
  const BackupResult second = saveBackup(folder, changed, kTime + 1h);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_TRUE(second.created);
  EXPECT_EQ(second.path, folder / "TALON-60-20261212-213015.json");
}

TEST_F(BackupFolder, OnlyTheNewestBackupOfTheSameTypeCounts) {
  const SettingsFile a = testing::talonFile();
  const SettingsFile b = testing::sampleFile(testing::kTalon60, testing::kOrcaImage);
  ASSERT_TRUE(saveBackup(folder, a, kTime).created);
  ASSERT_TRUE(saveBackup(folder, b, kTime + 1min).created);
  // Back to the bytes of an older backup: the newest holds others, so a new file is made.
  EXPECT_TRUE(saveBackup(folder, a, kTime + 2min).created);
  // The same bytes for an ESC of another size are no duplicate either.
  SettingsFile otherSize = a;
  otherSize.esc.escTypeCode = 0x000C8050;  // TALON 80
  EXPECT_TRUE(saveBackup(folder, otherSize, kTime + 3min).created);
  EXPECT_EQ(
      testing::namesIn(folder),
      (std::vector<std::string>{"TALON-60-20261212-203015.json", "TALON-60-20261212-203115.json",
                                "TALON-60-20261212-203215.json", "TALON-80-20261212-203315.json"}));
}

TEST_F(BackupFolder, SameSecondGetsANumber) {
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime).created);
  const BackupResult second =
      saveBackup(folder, testing::sampleFile(testing::kTalon60, testing::kOrcaImage), kTime);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.path, folder / "TALON-60-20261212-203015-2.json");
  const BackupResult third = saveBackup(folder, testing::talonFile(), kTime);
  EXPECT_EQ(third.path, folder / "TALON-60-20261212-203015-3.json");
}

TEST_F(BackupFolder, UnsavedChangesAlwaysMakeANewLoadableFile) {
  SettingsFile edited = testing::talonFile();
  edited.block.bytes()[16] = 0x70;  // the window's edit; its checksum is stored only on a write
  const BackupResult first = saveUnsavedChanges(folder, edited, kTime);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.path, folder / "TALON-60-20261212-203015-unsaved.json");
  const BackupResult second = saveUnsavedChanges(folder, edited, kTime);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_TRUE(second.created);
  EXPECT_EQ(second.path, folder / "TALON-60-20261212-203015-2-unsaved.json");

  const FileReadResult read = readSettingsFile(first.path);
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  EXPECT_EQ(read.file->block.bytes()[16], 0x70);
}

TEST_F(BackupFolder, UnsavedFilesAreNoBackupOfTheEsc) {
  ASSERT_TRUE(saveUnsavedChanges(folder, testing::talonFile(), kTime).ok());
  const BackupResult backup = saveBackup(folder, testing::talonFile(), kTime + 1s);
  EXPECT_TRUE(backup.created);
  EXPECT_EQ(backup.path, folder / "TALON-60-20261212-203016.json");
}

TEST_F(BackupFolder, ListIsNewestFirstAndFilteredByType) {
  const SettingsFile talon = testing::talonFile();
  const SettingsFile talonOther = testing::sampleFile(testing::kTalon60, testing::kOrcaImage);
  ASSERT_TRUE(saveBackup(folder, talon, kTime).ok());
  ASSERT_TRUE(saveBackup(folder, testing::orcaFile(), kTime + 1min).ok());
  ASSERT_TRUE(saveBackup(folder, talonOther, kTime + 2min).ok());
  ASSERT_TRUE(saveUnsavedChanges(folder, talon, kTime + 3min).ok());

  const std::vector<BackupEntry> all = listBackups(folder);
  EXPECT_EQ(namesOf(all),
            (std::vector<std::string>{
                "TALON-60-20261212-203315-unsaved.json", "TALON-60-20261212-203215.json",
                "ORCA-40-20261212-203115.json", "TALON-60-20261212-203015.json"}));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(all[0].unsaved);
  EXPECT_FALSE(all[1].unsaved);
  EXPECT_EQ(all[1].file.block, talonOther.block);

  EXPECT_EQ(
      namesOf(listBackups(folder, params::EscType{200, 60})),
      (std::vector<std::string>{"TALON-60-20261212-203315-unsaved.json",
                                "TALON-60-20261212-203215.json", "TALON-60-20261212-203015.json"}));
  EXPECT_EQ(namesOf(listBackups(folder, params::EscType{100, 40})),
            std::vector<std::string>{"ORCA-40-20261212-203115.json"});
  EXPECT_TRUE(listBackups(folder, params::EscType{200, 80}).empty());
}

TEST_F(BackupFolder, ListOrdersNumbersWithinOneSecond) {
  // Eleven saves in one second, each with other bytes: "-10" and "-11" are newer than "-9".
  for (std::uint8_t i = 0; i < 11; ++i) {
    SettingsFile file = testing::talonFile();
    file.block = testing::withByte(file.block, 16, i);
    ASSERT_TRUE(saveBackup(folder, file, kTime).created);
  }
  const std::vector<std::string> names = namesOf(listBackups(folder));
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[0], "TALON-60-20261212-203015-11.json");
  EXPECT_EQ(names[1], "TALON-60-20261212-203015-10.json");
  EXPECT_EQ(names[2], "TALON-60-20261212-203015-9.json");
  EXPECT_EQ(names[10], "TALON-60-20261212-203015.json");
}

// One save in a sequence: a backup of `esc`'s block ("A", "B": two ESCs of the same type with
// other settings; "A2": A changed since) or an "-unsaved" file, by a clock `offset` from kTime.
// "old" places a file of a version before the numbers (no "backupNumber") dated by the offset.
struct Save {
  const char* esc;
  std::chrono::seconds offset;
  const char* kind = "backup";  // "backup", "unsaved" or "old"
};

struct OrderCase {
  const char* name;
  std::vector<Save> saves;
  std::vector<std::string> newestFirst;  // the list of the folder
  const char* newest;                    // the newest backup of the type ("-unsaved" left out)
};

SettingsFile escFile(std::string_view esc) {
  SettingsFile file = testing::talonFile();
  if (esc == "B")
    file.block = testing::withByte(file.block, 16, 0x70);
  if (esc == "A2")
    file.block = testing::withByte(file.block, 72, 0x0c);
  return file;
}

class BackupOrder : public ::testing::TestWithParam<OrderCase> {
 protected:
  testing::TempFolder temp;
  fs::path folder = temp.path() / "backups";
};

// "Newest" is the order of saving. A clock two hours ahead once, or the backups of another ESC of
// the same type in between, never make an older backup the newest, nor the one a new backup is
// taken to repeat.
TEST_P(BackupOrder, NewestIsTheLastSaved) {
  for (const Save& save : GetParam().saves) {
    SettingsFile file = escFile(save.esc);
    const std::string_view kind = save.kind;
    if (kind == "old") {
      file.savedAt = savedAtText(kTime + save.offset);
      fs::create_directories(folder);
      std::ofstream(folder / (std::string("old-") + save.esc + ".json")) << settingsFileText(file);
      continue;
    }
    const BackupResult result = kind == "unsaved"
                                    ? saveUnsavedChanges(folder, file, kTime + save.offset)
                                    : saveBackup(folder, file, kTime + save.offset);
    ASSERT_TRUE(result.ok()) << result.error;
  }
  const std::vector<BackupEntry> listed = listBackups(folder, params::EscType{200, 60});
  EXPECT_EQ(namesOf(listed), GetParam().newestFirst);
  const auto newest = std::find_if(listed.begin(), listed.end(),
                                   [](const BackupEntry& entry) { return !entry.unsaved; });
  ASSERT_NE(newest, listed.end());
  EXPECT_EQ(newest->path.filename().string(), GetParam().newest);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BackupOrder,
    ::testing::Values(
        OrderCase{"ClockTwoHoursAheadOnce",
                  {{"A", 2h}, {"B", 0s}},
                  {"TALON-60-20261212-203015.json", "TALON-60-20261212-223015.json"},
                  "TALON-60-20261212-203015.json"},
        OrderCase{"AnotherEscOfTheSameTypeBetween",
                  {{"A", 2h}, {"B", 0s}, {"A2", 1min}},
                  {"TALON-60-20261212-203115.json", "TALON-60-20261212-203015.json",
                   "TALON-60-20261212-223015.json"},
                  "TALON-60-20261212-203115.json"},
        // A's settings again after B's: the newest (B's) holds others, so A's are saved anew,
        // though the clock once dated A's first backup later than now.
        OrderCase{"BackToTheFirstEscAfterAnother",
                  {{"A", 2h}, {"B", 0s}, {"A", 1min}},
                  {"TALON-60-20261212-203115.json", "TALON-60-20261212-203015.json",
                   "TALON-60-20261212-223015.json"},
                  "TALON-60-20261212-203115.json"},
        OrderCase{"UnsavedChangesCountInTheOrderButAreNoBackup",
                  {{"A", 0s}, {"B", 1h, "unsaved"}},
                  {"TALON-60-20261212-213015-unsaved.json", "TALON-60-20261212-203015.json"},
                  "TALON-60-20261212-203015.json"},
        // Files of older versions, whatever their date, were saved before any numbered one.
        OrderCase{"FilesWithoutANumberAreOlder",
                  {{"B", 24h, "old"}, {"A", 1h, "old"}, {"A2", 0s}},
                  {"TALON-60-20261212-203015.json", "old-B.json", "old-A.json"},
                  "TALON-60-20261212-203015.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupFolder, EachSaveIsNumberedAfterEveryFileInTheFolder) {
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime + 2h).ok());
  ASSERT_TRUE(saveBackup(folder, testing::orcaFile(), kTime).ok());  // another type counts too
  const BackupResult third = saveUnsavedChanges(folder, testing::talonFile(), kTime);
  ASSERT_TRUE(third.ok()) << third.error;
  const BackupResult fourth = saveBackup(folder, escFile("B"), kTime - 1h);
  ASSERT_TRUE(fourth.ok()) << fourth.error;
  const FileReadResult read = readSettingsFile(fourth.path);
  ASSERT_TRUE(read.file.has_value()) << read.detail;
  EXPECT_EQ(read.file->backupNumber, 4u);
  EXPECT_EQ(readSettingsFile(third.path).file->backupNumber, 3u);
}

TEST_F(BackupFolder, NewestBackupIsNoUnsavedFileAndIsNamedInFull) {
  EXPECT_FALSE(newestBackup(folder, params::EscType{200, 60}).has_value());
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime).ok());
  ASSERT_TRUE(saveUnsavedChanges(folder, escFile("B"), kTime + 1s).ok());
  ASSERT_TRUE(saveBackup(folder, testing::orcaFile(), kTime + 2s).ok());
  const std::optional<BackupEntry> newest = newestBackup(folder, params::EscType{200, 60});
  ASSERT_TRUE(newest.has_value());
  EXPECT_EQ(newest->path, folder / "TALON-60-20261212-203015.json");
  EXPECT_EQ(newest->file.block, testing::talonFile().block);
}

// A folder given relative to the working folder still gives full paths: a message names a file
// that can be found from anywhere.
TEST_F(BackupFolder, PathsAreFullForARelativeFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  const BackupResult saved = saveBackup("relative", testing::talonFile(), kTime);
  const std::vector<BackupEntry> listed = listBackups("relative");
  fs::current_path(before);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.path, temp.path() / "relative" / "TALON-60-20261212-203015.json");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].path, saved.path);
}

TEST(SavedAtForPeople, ReadsAsDateTimeAndUtc) {
  EXPECT_EQ(savedAtForPeople("2026-12-12T20:30:15Z"), "2026-12-12 20:30:15 UTC");
}

TEST_F(BackupFolder, ListSkipsWhatIsNoReadableSettingsFile) {
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime).ok());
  std::ofstream(folder / "broken.json") << "{\"format\": \"trimwerk-settings\"";
  std::ofstream(folder / "notes.txt") << "not a backup";
  fs::create_directory(folder / "folder.json");
  SettingsFile damaged = testing::talonFile();
  damaged.block.bytes()[16] = 0x70;
  std::ofstream(folder / "damaged.json") << settingsFileText(damaged);
  EXPECT_EQ(namesOf(listBackups(folder)),
            std::vector<std::string>{"TALON-60-20261212-203015.json"});
  EXPECT_TRUE(listBackups(temp.path() / "missing").empty());
}

TEST_F(BackupFolder, FailureSaysWhyAndWritesNothing) {
  std::ofstream(folder) << "a file where the folder should be";
  const BackupResult result = saveBackup(folder, testing::talonFile(), kTime);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("backups"), std::string::npos) << result.error;
  EXPECT_TRUE(result.path.empty());

  const BackupResult noFolder = saveBackup({}, testing::talonFile(), kTime);
  EXPECT_FALSE(noFolder.ok());
  EXPECT_FALSE(saveUnsavedChanges({}, testing::talonFile(), kTime).ok());
}

}  // namespace
}  // namespace trimwerk::settings
