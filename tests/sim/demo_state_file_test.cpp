/*
 * Tests loading and saving the demonstration state file. loadDemoStateFile sorts a path into
 * Missing, Loaded or Refused, with an error that starts with the path. saveDemoStateFile writes a
 * SimulatedInterface's JSON through a temporary file named after the target, and leaves only the
 * target behind. Each DemoStateFile test works in its own mkdtemp folder, which TearDown removes.
 * The cases cover empty names, missing or read-only folders, broken or out-of-range JSON,
 * non-regular or oversized files, symbolic links, permissions and failed writes.
 * DemoStateAcrossRuns saves the state after one link session and starts a second session from that
 * file.
 */
#include "sim/demo_state_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/link_fixture.h"
#include "link/safe_store.h"
#include "sim/demo_presets.h"
#include "sim/demo_state_support.h"
#include "support/test_files.h"

namespace trimwerk::sim {
namespace {

namespace fs = std::filesystem;
using trimwerk::testing::talonStateJson;

// Each test gets a fresh folder; statePath names esc.json inside it, but the file is not created.
class DemoStateFile : public ::testing::Test {
 protected:
  fs::path folder;
  fs::path statePath;

  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX inside the buffer, so pattern itself becomes the
    // folder's name; it returns nullptr on failure.
    std::string pattern = ::testing::TempDir() + "trimwerk-demo-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    statePath = folder / "esc.json";
  }
  void TearDown() override {
    std::error_code ignored;
    // Uses the error_code overload, so a folder that cannot be fully removed is ignored rather
    // than throwing from TearDown.
    fs::remove_all(folder, ignored);
  }

  static void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good());
  }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names are sorted so comparisons do not depend on directory order; tests use this to show
  // that no temporary file was left behind.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every save error with a path begins with this text, followed by the cause.
  std::string savePrefix(const fs::path& path) const {
    return "cannot save the demonstration state to " + path.string() + ": ";
  }
};

// A file that does not exist in an existing folder is not an error: the status is Missing, there
// is no interface, and the error is empty.
TEST_F(DemoStateFile, AMissingFileMeansStartFromThePreset) {
  const DemoStateFileResult result = loadDemoStateFile(statePath);
  EXPECT_EQ(result.status, DemoStateFileStatus::Missing);
  EXPECT_FALSE(result.interface.has_value());
  EXPECT_EQ(result.error, "");
}

// The save error for an empty name carries no path, unlike the other save errors.
TEST_F(DemoStateFile, AnEmptyNameIsNeitherLoadedNorSaved) {
  const DemoStateFileResult loaded = loadDemoStateFile("");
  EXPECT_EQ(loaded.status, DemoStateFileStatus::Refused);
  EXPECT_EQ(loaded.error, "the state file has an empty name");
  const DemoStateSaveResult saved = saveDemoStateFile("", *demoPresetInterface("talon"));
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.error, "cannot save the demonstration state: the file has an empty name");
}

// This is refused at load time, not reported as Missing; the message names the file first and then
// the absent folder.
TEST_F(DemoStateFile, AMissingFolderIsRefusedAtOnceSinceNothingCouldBeSavedThere) {
  const fs::path path = folder / "absent" / "esc.json";
  const DemoStateFileResult result = loadDemoStateFile(path);
  EXPECT_EQ(result.status, DemoStateFileStatus::Refused);
  EXPECT_EQ(result.error,
            path.string() + ": the folder " + (folder / "absent").string() + " does not exist");
}

// A folder the user may not write to could keep no save of the whole run: the file is refused at
// once, whether it exists or not, as in a missing folder. Tests run as root on the build
// machines, who may write anywhere, so the check runs in a child that gives root up.
TEST_F(DemoStateFile, AReadOnlyFolderIsRefusedAtOnceAsAMissingOneIs) {
  const fs::path readOnly = folder / "read-only";
  fs::create_directory(readOnly);
  writeFile(readOnly / "esc.json", talonStateJson());
  // Others get read and execute permission on the test folder, so the child can still reach the
  // read-only folder after giving up root.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  // EXPECT_EXIT runs the block in a child process, which reports only through its exit code.
  // setgid must come before setuid, because once the user id is dropped the group can no longer be
  // changed. Exit code 2 marks a failed drop, and exit code 1 marks a wrong result.
  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
          std::_Exit(2);
        bool allRefused = true;
        for (const char* name : {"esc.json", "new.json"}) {
          const fs::path path = readOnly / name;
          const DemoStateFileResult result = loadDemoStateFile(path);
          const std::string expected = path.string() + ": the folder " + readOnly.string() +
                                       " cannot be written to: Permission denied";
          if (result.status != DemoStateFileStatus::Refused || result.error != expected) {
            // Prints the message it got, because otherwise the child's exit code would be the only
            // clue.
            std::fprintf(stderr, "%s: got \"%s\"\n", name, result.error.c_str());
            allRefused = false;
          }
          // demoStateFolderRefusal must give the same text that loading reports.
          if (demoStateFolderRefusal(path) != expected)
            allRefused = false;
        }
        std::_Exit(allRefused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DemoStateFile, ABrokenFileIsRefusedWithItsPathAndTheProblem) {
  // The first 40 characters end partway through the JSON; the check only tests the error's prefix,
  // since rfind at position 0 returns 0 only when the error starts with it.
  writeFile(statePath, talonStateJson().substr(0, 40));
  DemoStateFileResult result = loadDemoStateFile(statePath);
  EXPECT_EQ(result.status, DemoStateFileStatus::Refused);
  EXPECT_FALSE(result.interface.has_value());
  EXPECT_EQ(result.error.rfind(statePath.string() + ": not valid JSON: parse error at line 3", 0),
            0u)
      << result.error;

  std::string outOfRange = talonStateJson();
  // Replaces the 14 characters of "escStatus": 3 so the value becomes 70000, which is above the
  // field's 65535 limit.
  outOfRange.replace(outOfRange.find("\"escStatus\": 3"), 14, "\"escStatus\": 70000");
  writeFile(statePath, outOfRange);
  result = loadDemoStateFile(statePath);
  EXPECT_EQ(result.status, DemoStateFileStatus::Refused);
  EXPECT_EQ(result.error,
            statePath.string() + ": escStatus: expected an integer from 0 to 65535, found 70000");
}

TEST_F(DemoStateFile, OnlyRegularFilesOfStateSizeAreRead) {
  fs::create_directory(statePath);
  EXPECT_EQ(loadDemoStateFile(statePath).error, statePath.string() + ": not a regular file");

  // A FIFO nobody writes to would hold up a blocking open for ever.
  const fs::path fifo = folder / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(loadDemoStateFile(fifo).error, fifo.string() + ": not a regular file");

  const fs::path big = folder / "big.json";
  // 70000 spaces followed by valid JSON would still parse, so this checks that the size limit is
  // applied before any parsing.
  writeFile(big, std::string(70000, ' ') + talonStateJson());
  const DemoStateFileResult result = loadDemoStateFile(big);
  EXPECT_EQ(result.status, DemoStateFileStatus::Refused);
  EXPECT_EQ(result.error, big.string() + ": longer than 65536 bytes, which no state file is");
}

// A round trip: the file matches demoStateToJson, only esc.json remains, and loading gives back an
// equal interface.
TEST_F(DemoStateFile, SavedStateLoadsAsTheSameDevice) {
  const SimulatedInterface device = *demoPresetInterface("talon-ext");
  const DemoStateSaveResult saved = saveDemoStateFile(statePath, device);
  ASSERT_TRUE(saved.saved) << saved.error;
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(readFile(statePath), demoStateToJson(device));
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"esc.json"});

  const DemoStateFileResult loaded = loadDemoStateFile(statePath);
  ASSERT_EQ(loaded.status, DemoStateFileStatus::Loaded) << loaded.error;
  EXPECT_EQ(*loaded.interface, device);
}

// The existing file's mode (owner read and write, group read) survives the replacement.
TEST_F(DemoStateFile, SavingReplacesTheFileAndKeepsItsPermissions) {
  writeFile(statePath, "old");
  fs::permissions(statePath,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(saveDemoStateFile(statePath, *demoPresetInterface("talon")).saved);
  EXPECT_EQ(readFile(statePath), talonStateJson());
  EXPECT_EQ(fs::status(statePath).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"esc.json"});
}

// The link itself stays a link; only its target receives the new contents.
TEST_F(DemoStateFile, SavingThroughASymbolicLinkReplacesItsTarget) {
  const fs::path target = folder / "real.json";
  writeFile(target, "old");
  fs::create_symlink("real.json", statePath);
  ASSERT_TRUE(saveDemoStateFile(statePath, *demoPresetInterface("talon")).saved);
  EXPECT_TRUE(fs::is_symlink(statePath));
  EXPECT_EQ(readFile(target), talonStateJson());
}

// A link to a file that does not exist yet loads as Missing; saving creates the target inside
// kept/, and the next load finds it.
TEST_F(DemoStateFile, ALinkToAFileNotMadeYetStartsFromThePresetAndTheSaveMakesItsTarget) {
  fs::create_directory(folder / "kept");
  fs::create_symlink("kept/esc-target.json", statePath);
  EXPECT_EQ(loadDemoStateFile(statePath).status, DemoStateFileStatus::Missing);
  ASSERT_TRUE(saveDemoStateFile(statePath, *demoPresetInterface("talon")).saved);
  EXPECT_TRUE(fs::is_symlink(statePath)) << "the link stays a link";
  EXPECT_EQ(readFile(folder / "kept" / "esc-target.json"), talonStateJson());
  EXPECT_EQ(loadDemoStateFile(statePath).status, DemoStateFileStatus::Loaded);
}

// The link's target folder is checked as if it were named directly, but the message still names
// the link's path. A link that points to itself is refused by both load and save, and is left
// untouched.
TEST_F(DemoStateFile, ALinkIntoAMissingFolderOrInACircleIsRefused) {
  fs::create_symlink(folder / "absent" / "esc.json", statePath);
  const DemoStateFileResult intoMissing = loadDemoStateFile(statePath);
  EXPECT_EQ(intoMissing.status, DemoStateFileStatus::Refused);
  EXPECT_EQ(intoMissing.error, statePath.string() + ": the folder " + (folder / "absent").string() +
                                   " does not exist");

  const fs::path circle = folder / "circle.json";
  fs::create_symlink("circle.json", circle);
  EXPECT_EQ(loadDemoStateFile(circle).status, DemoStateFileStatus::Refused);
  EXPECT_FALSE(saveDemoStateFile(circle, *demoPresetInterface("talon")).saved);
  EXPECT_TRUE(fs::is_symlink(circle));
}

TEST_F(DemoStateFile, TheTemporaryFileHasTheFinalPermissionsFromItsCreation) {
  writeFile(statePath, "old");
  fs::permissions(statePath, fs::perms::owner_read | fs::perms::owner_write);
  // With no umask to narrow it, a file made for anyone to read would show here.
  const mode_t savedMask = ::umask(0);
  std::vector<unsigned> seen;
  const DemoStateSaveResult result =
      saveDemoStateFile(statePath, *demoPresetInterface("talon"), [&](const fs::path& temporary) {
        struct stat info {};
        if (::stat(temporary.c_str(), &info) == 0)
          seen.push_back(info.st_mode & 07777);
      });
  ::umask(savedMask);
  ASSERT_TRUE(result.saved) << result.error;
  // Exactly one entry, 0600, shows the hook ran once and that the temporary file was created with
  // the target's final mode.
  EXPECT_EQ(seen, std::vector<unsigned>{0600});
  EXPECT_EQ(fs::status(statePath).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A save into a folder that does not exist fails with the system's error text and does not create
// the folder.
TEST_F(DemoStateFile, SavingIntoAMissingFolderFailsWithAMessage) {
  const fs::path path = folder / "absent" / "esc.json";
  const DemoStateSaveResult result = saveDemoStateFile(path, *demoPresetInterface("talon"));
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.error, savePrefix(path) + "cannot create a file in " +
                              (folder / "absent").string() + ": No such file or directory");
  EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST_F(DemoStateFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old = demoStateToJson(*demoPresetInterface("orca"));
  writeFile(statePath, old);
  DemoStateSaveResult result;
  {
    // The limit applies only inside this block, so it is lifted again before the file is read
    // back.
    trimwerk::testing::FileSizeLimit limit(100);  // the new state is some 400 bytes
    if (!limit.ok())
      GTEST_SKIP() << "this system cannot limit the size of a file";
    result = saveDemoStateFile(statePath, *demoPresetInterface("talon"));
  }
  EXPECT_FALSE(result.saved);
  // The file layer names the temporary file it could not fill (its name ends in a random part).
  const std::string temporary = savePrefix(statePath) + "cannot write \"" +
                                (folder / ".esc.json.tmp-").string();
  // The check covers the error's prefix up to the fixed part of the temporary name; ends_with then
  // checks the system error that follows the random part.
  EXPECT_EQ(result.error.rfind(temporary, 0), 0u) << result.error;
  EXPECT_TRUE(result.error.ends_with("\": File too large")) << result.error;
  EXPECT_EQ(readFile(statePath), old);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"esc.json"});
}

// A folder at the name is refused before a temporary file is made.
TEST_F(DemoStateFile, AFolderAtTheNameIsRefusedAndLeavesNoTemporaryFile) {
  // A directory at the target name makes the save fail; the directory is left as it was.
  fs::create_directory(statePath);
  const DemoStateSaveResult result = saveDemoStateFile(statePath, *demoPresetInterface("talon"));
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.error,
            savePrefix(statePath) + "\"" + statePath.string() + "\" is not a regular file");
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"esc.json"});
  EXPECT_TRUE(fs::is_directory(statePath));
}

// An EEPROM filled with 0xFF must survive saving and loading byte for byte.
TEST_F(DemoStateFile, AnErasedPageIsSavedAndComesBackErased) {
  writeFile(statePath, talonStateJson());
  SimulatedInterface erased = *demoPresetInterface("talon");
  std::fill(erased.adapter.eeprom.begin(), erased.adapter.eeprom.end(), 0xFF);  // a failed write
  const DemoStateSaveResult result = saveDemoStateFile(statePath, erased);
  EXPECT_TRUE(result.saved) << result.error;
  const DemoStateFileResult loaded = loadDemoStateFile(statePath);
  ASSERT_EQ(loaded.status, DemoStateFileStatus::Loaded) << loaded.error;
  EXPECT_EQ(loaded.interface->adapter.eeprom, erased.adapter.eeprom);
}

// A demonstration run that stores new settings, and the next run that starts from its file.
class DemoStateAcrossRuns : public trimwerk::testing::LinkFixture {
 protected:
  // A link fixture with its own temporary folder for the state file and backups.
  fs::path folder;
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "trimwerk-demo-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// The first run connects to vesta, changes becVoltage to 6000, stores the block and saves the
// simulated device. The second run starts from that file with a new state and transport, and must
// read back the stored block.
TEST_F(DemoStateAcrossRuns, TheNextRunReadsTheBlockTheLastOneStored) {
  const fs::path path = folder / "esc.json";
  // Points the backup folder inside the temporary folder, so anything the store keeps there is
  // removed in TearDown.
  state.backupFolder = folder / "backups";
  transport.plug(*demoPresetInterface("vesta"));
  startupConnect(ctx);
  ASSERT_TRUE(state.session.isOpen());
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  ASSERT_EQ(link::storeParameterBlock(ctx).outcome, link::StoreOutcome::Stored);
  const DemoStateSaveResult saved = saveDemoStateFile(path, *transport.find("demo:wavepuck"));
  ASSERT_TRUE(saved.saved) << saved.error;
  // Keeps the stored block for comparison after the second run.
  const params::EscParameterBlock stored = state.block;

  link::ProgramState nextState;
  SimulatedHidTransport nextTransport;
  // The second context has its own state and transport, but shares the window, strings and pause
  // with the first.
  link::LinkContext next{nextState, nextTransport, window, strings, ctx.pause, {}};
  DemoStateFileResult loaded = loadDemoStateFile(path);
  ASSERT_EQ(loaded.status, DemoStateFileStatus::Loaded) << loaded.error;
  nextTransport.plug(std::move(*loaded.interface));
  startupConnect(next);
  ASSERT_TRUE(nextState.session.isOpen());
  // Vesta's code: 300 << 12 | 120 = 1228800 + 120 = 1228920.
  EXPECT_EQ(nextState.session.escTypeCode(), (300u << 12) | 120u);
  EXPECT_EQ(nextState.block, stored);
  EXPECT_EQ(nextState.block.get(params::field::becVoltage), 6000);
}

}  // namespace
}  // namespace trimwerk::sim
