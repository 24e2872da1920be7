// The trace file on its own: what it takes, what it refuses, and that a refusal changes nothing.
// The table of refused targets both programs share runs in tests/app and tests/cli.
#include "rig/trace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;

// Each test makes a private folder under /tmp and removes it with all it holds afterwards.
class TraceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so pattern then holds the created folder's name.
    char pattern[] = "/tmp/trimwerk-trace-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path path(const char* name) const { return folder_ / name; }
  // std::ofstream truncates, so a file written here holds exactly the text.
  static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file);
    // The marker differs from any text these tests write, so a missing file never passes for empty
    // content.
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
  }
  // The refusal of opening `file`; nullopt when it was taken.
  static std::optional<TraceOpenError> refusal(const fs::path& file,
                                               const TraceExclusions& exclusions = {}) {
    auto opened = TraceFile::open(file, exclusions);
    if (const auto* error = std::get_if<TraceOpenError>(&opened))
      return *error;
    return std::nullopt;
  }
  // False both when the file was taken and when it was refused for another reason.
  static bool refusedAs(const fs::path& file, TraceRefusal expected,
                        const TraceExclusions& exclusions = {}) {
    const auto error = refusal(file, exclusions);
    return error && error->refusal == expected;
  }

  fs::path folder_;
};

TEST_F(TraceFileTest, ARegularFileIsEmptiedAndWrittenANewOneMade) {
  // The older text is longer, so a trace that did not truncate would keep its tail after the new
  // line.
  write(path("trace.txt"), "an older trace, longer than the new one\n");
  for (const char* name : {"trace.txt", "new.txt"}) {
    auto opened = TraceFile::open(path(name), {});
    auto* trace = std::get_if<std::unique_ptr<TraceFile>>(&opened);
    ASSERT_NE(trace, nullptr) << name;
    EXPECT_TRUE((*trace)->write("7 OUT 01 08\n"));
    EXPECT_EQ(contents(path(name)), "7 OUT 01 08\n") << name;
  }
}

TEST_F(TraceFileTest, AFifoIsRefusedWithoutWaitingForAReader) {
  const fs::path fifo = path("fifo");
  // Opening a FIFO for writing with no reader would block, so a hang here would show the open
  // waits.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(refusedAs(fifo, TraceRefusal::NotRegularOrTerminal));
  // With a reader at the other end it opens, and is refused all the same.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(refusedAs(fifo, TraceRefusal::NotRegularOrTerminal));
  ::close(reader);
}

TEST_F(TraceFileTest, AFolderIsRefusedWithTheSystemsReason) {
  const auto error = refusal(folder_);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->refusal, TraceRefusal::SystemError);
  // The folder reaches the system and fails with EISDIR, which is passed on as the error.
  EXPECT_EQ(error->error, EISDIR);
  // An empty name has its own refusal, not a system error.
  EXPECT_TRUE(refusedAs("", TraceRefusal::EmptyName));
}

TEST_F(TraceFileTest, ASymbolicLinkIsRefusedAndWhatItPointsToIsLeftAlone) {
  write(path("target.txt"), "kept");
  fs::create_symlink(path("target.txt"), path("link.txt"));
  fs::create_symlink(path("absent.txt"), path("dangling.txt"));
  EXPECT_TRUE(refusedAs(path("link.txt"), TraceRefusal::SymbolicLink));
  // A dangling link is refused as well, and nothing is created where it points.
  EXPECT_TRUE(refusedAs(path("dangling.txt"), TraceRefusal::SymbolicLink));
  EXPECT_EQ(contents(path("target.txt")), "kept");
  EXPECT_FALSE(fs::exists(path("absent.txt")));
  // Named directly, the file itself is taken.
  EXPECT_FALSE(refusal(path("target.txt")));
}

TEST_F(TraceFileTest, TheStateFileIsRefusedUnderEveryNameAlsoBeforeItExists) {
  write(path("esc.json"), "{}\n");
  // A hard link shares the file, so only a check of file identity, not of names, can refuse it.
  ASSERT_EQ(::link(path("esc.json").c_str(), path("hard-link.json").c_str()), 0);
  fs::create_directory(path("sub"));
  TraceExclusions exclusions;
  exclusions.stateFiles = {path("esc.json")};
  for (const fs::path& trace :
       {path("esc.json"), folder_ / "sub" / ".." / "esc.json", path("hard-link.json")}) {
    EXPECT_TRUE(refusedAs(trace, TraceRefusal::StateFile, exclusions)) << trace;
  }
  EXPECT_EQ(contents(path("esc.json")), "{}\n") << "the state is untouched";

  // A state file that does not exist yet is kept by its path; the refusal makes no file.
  exclusions.stateFiles = {folder_ / "." / "new.json"};
  EXPECT_TRUE(refusedAs(path("new.json"), TraceRefusal::StateFile, exclusions));
  EXPECT_FALSE(fs::exists(path("new.json")));
}

TEST_F(TraceFileTest, FilesInUseAndTheBackupFolderAreRefusedBeforeAnythingIsMade) {
  fs::create_directory(path("backups"));
  write(path("settings.json"), "settings");
  TraceExclusions exclusions;
  // A file in use is refused whether it exists yet or is only to be saved.
  exclusions.filesInUse = {path("settings.json"), path("to-be-saved.json")};
  exclusions.backupFolder = path("backups");
  EXPECT_TRUE(refusedAs(path("settings.json"), TraceRefusal::FileInUse, exclusions));
  EXPECT_TRUE(refusedAs(path("to-be-saved.json"), TraceRefusal::FileInUse, exclusions));
  EXPECT_TRUE(refusedAs(path("backups") / "new.txt", TraceRefusal::InBackupFolder, exclusions));
  EXPECT_TRUE(refusedAs(path("backups"), TraceRefusal::InBackupFolder, exclusions));
  // A trailing separator still names the backup folder.
  EXPECT_TRUE(refusedAs(folder_ / "backups" / "", TraceRefusal::InBackupFolder, exclusions));
  EXPECT_EQ(contents(path("settings.json")), "settings");
  EXPECT_FALSE(fs::exists(path("to-be-saved.json")));
  // Nothing was made in the folder by any of the refused opens.
  EXPECT_TRUE(fs::is_empty(path("backups")));
  // Beside the backup folder a trace is fine.
  EXPECT_FALSE(refusal(path("trace.txt"), exclusions));
}

}  // namespace
}  // namespace trimwerk::rig
