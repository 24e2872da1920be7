// The backup folder's POSIX rules: folders made private (0700), an existing folder's permissions
// kept, and the default folder after the XDG base directory rules.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "sample_settings_file.h"
#include "settings/backup_folder.h"
#include "temp_folder.h"

namespace trimwerk::settings {
namespace {

namespace fs = std::filesystem;

// Any time: these tests are about the folders.
const std::chrono::system_clock::time_point kTime = std::chrono::sys_days{
    std::chrono::year{2026} / std::chrono::December / 12};

class PosixBackupFolder : public ::testing::Test {
 protected:
  testing::TempFolder temp;
  // The initializer uses temp, which is declared above it and so is built first.
  fs::path folder = temp.path() / "backups";
};

TEST_F(PosixBackupFolder, MissingFoldersAreCreatedPrivate) {
  const fs::path nested = temp.path() / "share" / "trimwerk" / "backups";
  const BackupResult result = saveBackup(nested, testing::talonFile(), kTime);
  ASSERT_TRUE(result.ok()) << result.error;
  // Every level that saveBackup made is checked, not just the last.
  for (const fs::path& path : {temp.path() / "share", temp.path() / "share" / "trimwerk", nested}) {
    SCOPED_TRACE(path.string());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits, leaving the permission bits: 0700, owner only.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
  }
}

TEST_F(PosixBackupFolder, AnExistingFolderKeepsItsPermissions) {
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0750));
  ASSERT_TRUE(saveBackup(folder, testing::talonFile(), kTime).ok());
  // saveBackup leaves the permissions of a folder that already exists as they were.
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0750));
}

// The environment a fake getenv answers from.
std::map<std::string, std::string> gEnvironment;

const char* fakeGetenv(const char* name) {
  const auto it = gEnvironment.find(name);
  // Like getenv, an unset name gives null; the pointer stays valid while the map is unchanged.
  return it == gEnvironment.end() ? nullptr : it->second.c_str();
}

struct EnvironmentCase {
  const char* name;
  std::map<std::string, std::string> environment;
  const char* folder;
};

class DefaultBackupFolder : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(DefaultBackupFolder, FollowsTheXdgRules) {
  gEnvironment = GetParam().environment;
  // EXPECT_EQ does not return early, so the clear below runs and no case's environment leaks into
  // the next.
  EXPECT_EQ(defaultBackupFolder(fakeGetenv), fs::path(GetParam().folder));
  gEnvironment.clear();
}

// A relative or empty XDG_DATA_HOME is ignored in favour of HOME/.local/share; XDG_DATA_HOME needs
// no HOME. With no usable absolute base the result is an empty path.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultBackupFolder,
    ::testing::Values(EnvironmentCase{"XdgDataHome",
                                      {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/pilot"}},
                                      "/data/trimwerk/backups"},
                      EnvironmentCase{"XdgDataHomeUnset",
                                      {{"HOME", "/home/pilot"}},
                                      "/home/pilot/.local/share/trimwerk/backups"},
                      EnvironmentCase{"XdgDataHomeEmpty",
                                      {{"XDG_DATA_HOME", ""}, {"HOME", "/home/pilot"}},
                                      "/home/pilot/.local/share/trimwerk/backups"},
                      EnvironmentCase{"XdgDataHomeRelative",
                                      {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/pilot"}},
                                      "/home/pilot/.local/share/trimwerk/backups"},
                      EnvironmentCase{"XdgDataHomeWithoutHome",
                                      {{"XDG_DATA_HOME", "/data"}},
                                      "/data/trimwerk/backups"},
                      EnvironmentCase{"NeitherSet", {}, ""},
                      EnvironmentCase{"HomeRelative", {{"HOME", "pilot"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::settings
