// Settings files on the disk: the atomic write that never follows a link, and the bounded read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sample_settings_file.h"
#include "settings/settings_file.h"
#include "support/test_files.h"
#include "temp_folder.h"

namespace trimwerk::settings {
namespace {

namespace fs = std::filesystem;

using trimwerk::testing::contentsOf;
using trimwerk::testing::writePlain;

// Uses lstat, so a symbolic link reports its own mode rather than its target's. The mask 07777
// keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits. A
// failing lstat is only recorded as a test failure: the function still returns, then reading the
// zero-initialized struct and giving 0.
unsigned permissionsOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
class Umask {
 public:
  // umask returns the mask it replaces, and that value is kept here. Without the restore in the
  // destructor, the process-wide mask would carry over into every later test.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

class WriteFileAtomically : public ::testing::Test {
 protected:
  testing::TempFolder folder;
  // The target is only named here, not created, so each test starts from an empty folder.
  fs::path target = folder.path() / "talon.json";
};

TEST_F(WriteFileAtomically, WritesANewFile) {
  // An empty string means success; any other value is the error message.
  EXPECT_EQ(writeFileAtomically(target, "first\n"), "");
  EXPECT_EQ(contentsOf(target), "first\n");
  // A listing that holds only the target shows that no temporary or side file was left behind.
  EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"talon.json"});
}

TEST_F(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
  // The old text is longer than the new one. A write into the existing file that did not truncate
  // it would leave the old tail after "new\n", and the contents check would catch it.
  writePlain(target, "old text that is longer than the new one\n");
  EXPECT_EQ(writeFileAtomically(target, "new\n"), "");
  EXPECT_EQ(contentsOf(target), "new\n");
  EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"talon.json"});
}

TEST_F(WriteFileAtomically, MissingFolderFailsWithoutCreatingAnything) {
  const fs::path missing = folder.path() / "no-such-folder" / "talon.json";
  const std::string error = writeFileAtomically(missing, "text\n");
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  // Not even a temporary file may appear beside the missing folder.
  EXPECT_TRUE(testing::namesIn(folder.path()).empty());
}

TEST_F(WriteFileAtomically, RefusesASymbolicLinkAndLeavesItsFileAlone) {
  const fs::path pointee = folder.path() / "precious.json";
  writePlain(pointee, "precious\n");
  fs::create_symlink(pointee, target);
  const std::string error = writeFileAtomically(target, "overwritten\n");
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(contentsOf(pointee), "precious\n");
  // The link itself must survive, not be swapped for a regular file.
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_EQ(testing::namesIn(folder.path()),
            (std::vector<std::string>{"precious.json", "talon.json"}));
}

TEST_F(WriteFileAtomically, RefusesADanglingSymbolicLinkWithoutCreatingItsTarget) {
  const fs::path pointee = folder.path() / "elsewhere.json";
  // The link points at a file that does not exist, so writing through the link would create it.
  fs::create_symlink(pointee, target);
  EXPECT_NE(writeFileAtomically(target, "text\n"), "");
  EXPECT_FALSE(fs::exists(pointee));
}

TEST_F(WriteFileAtomically, RefusesAFolderAtThePath) {
  fs::create_directory(target);
  EXPECT_NE(writeFileAtomically(target, "text\n"), "");
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"talon.json"});
}

// A new file gets 0644 less the umask; a file that is replaced keeps its own permissions, so a
// file the user made private stays private.
TEST_F(WriteFileAtomically, NewFilesTakeTheUmasksShareAndReplacedFilesKeepTheirs) {
  struct Case {
    mode_t umask;
    int existing;  // the permissions of the file already there; -1: none
    unsigned expected;
  };
  const Case cases[] = {
      {022, -1, 0644u},   {077, -1, 0600u},   {022, 0600, 0600u},
      {077, 0644, 0644u}, {002, 0640, 0640u}, {022, 0444, 0444u},
  };
  // The cases run one after another in a single test. Removing the target first gives the -1 cases
  // a path with no file, and fs::remove simply returns false when nothing is there. Example: umask
  // 077 with no file gives 0644 & ~077 = 0600.
  for (const Case& c : cases) {
    fs::remove(target);
    if (c.existing >= 0) {
      writePlain(target, "old\n");
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    // The mask object lives only until the end of the loop body, so each case's umask is restored
    // before the next case sets its own.
    Umask mask(c.umask);
    // std::oct prints the existing permissions in octal on failure, matching the octal literals in
    // the cases.
    ASSERT_EQ(writeFileAtomically(target, "text\n"), "") << std::oct << c.existing;
    EXPECT_EQ(permissionsOf(target), c.expected)
        << std::oct << "umask " << c.umask << ", existing " << c.existing;
    EXPECT_EQ(contentsOf(target), "text\n");
  }
}

TEST(ReadSettingsFile, ReadsWhatWasWritten) {
  testing::TempFolder folder;
  const fs::path path = folder.path() / "talon.json";
  // The file is written with the same atomic writer, so this checks that the writer and the reader
  // agree on the text.
  ASSERT_EQ(writeFileAtomically(path, settingsFileText(testing::talonFile())), "");
  const FileReadResult read = readSettingsFile(path);
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  EXPECT_EQ(read.file->block, testing::talonFile().block);
}

TEST(ReadSettingsFile, RefusesWhatItCannotRead) {
  testing::TempFolder folder;
  const fs::path missing = folder.path() / "missing.json";
  const fs::path directory = folder.path() / "directory.json";
  const fs::path pipe = folder.path() / "pipe.json";
  const fs::path large = folder.path() / "large.json";
  fs::create_directory(directory);
  // If mkfifo failed, the pipe entry would only repeat the missing-file case, so its success is
  // asserted.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // nobody writes: a blocking read would hang
  // A valid document padded with spaces beyond 1 MiB.
  writePlain(large, settingsFileText(testing::talonFile()) + std::string(1024 * 1024, ' '));
  // Each kind of path is expected to give the same outcome: NotReadable, no file, and a detail
  // that names the file.
  for (const fs::path& path : {missing, directory, pipe, large}) {
    SCOPED_TRACE(path.filename().string());
    const FileReadResult read = readSettingsFile(path);
    EXPECT_EQ(read.problem, FileProblem::NotReadable);
    EXPECT_FALSE(read.file);
    EXPECT_NE(read.detail.find(path.filename().string()), std::string::npos) << read.detail;
  }
}

}  // namespace
}  // namespace trimwerk::settings
