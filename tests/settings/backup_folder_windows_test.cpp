// The backup folder's Windows rule: the user's local application data folder as Windows names it,
// whatever the environment says.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "settings/backup_folder.h"
#include "settings/utf8_path.h"

namespace trimwerk::settings {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> gEnvironment;

const char* fakeGetenv(const char* name) {
  const auto it = gEnvironment.find(name);
  return it == gEnvironment.end() ? nullptr : it->second.c_str();
}

TEST(DefaultBackupFolder, IsTrimwerkBackupsInTheLocalApplicationDataFolderWhateverTheEnvironment) {
  const fs::path folder = defaultBackupFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute()) << utf8Path(folder);
  EXPECT_EQ(utf8Path(folder.filename()), "backups");
  EXPECT_EQ(utf8Path(folder.parent_path().filename()), "Trimwerk");

  // The POSIX variables and a LOCALAPPDATA of the environment change nothing: Windows names it.
  gEnvironment = {{"XDG_DATA_HOME", "C:\\data"},
                  {"HOME", "C:\\home"},
                  {"LOCALAPPDATA", "C:\\elsewhere"}};
  EXPECT_EQ(defaultBackupFolder(fakeGetenv), folder);
  gEnvironment.clear();
}

TEST(DefaultBackupFolder, ItsTextsNameTheWindowsFolder) {
  EXPECT_EQ(defaultBackupFolderTexts().spelled, "%LOCALAPPDATA%\\Trimwerk\\backups");
}

}  // namespace
}  // namespace trimwerk::settings
