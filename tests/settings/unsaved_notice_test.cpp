// The note that tells the window program's next start where the changes of an ended program went:
// named once, only files of the backup folder itself, and only those still there.
#include "settings/unsaved_notice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace trimwerk::settings {
namespace {

using Paths = std::vector<std::filesystem::path>;

void touch(const std::filesystem::path& file) {
  std::ofstream(file) << "{}";
}

TEST(UnsavedNotice, NamesTheFilesInTheOrderSavedAndOnlyOnce) {
  const testing::TempFolder folder;
  const auto first = folder.path() / "TALON-160-20261212-203015-unsaved.json";
  const auto second = folder.path() / "TALON-160-20261212-203016-unsaved.json";
  touch(first);
  touch(second);
  EXPECT_EQ(addUnsavedNotice(folder.path(), first), "");
  EXPECT_EQ(addUnsavedNotice(folder.path(), second), "");

  EXPECT_EQ(takeUnsavedNotice(folder.path()), (Paths{first, second}));
  EXPECT_TRUE(takeUnsavedNotice(folder.path()).empty()) << "said once";
  EXPECT_EQ(testing::namesIn(folder.path()),
            (std::vector<std::string>{first.filename().string(), second.filename().string()}))
      << "the note is gone, the files stay";
}

TEST(UnsavedNotice, NamesNothingWithoutANoteOrAFolder) {
  const testing::TempFolder folder;
  EXPECT_TRUE(takeUnsavedNotice(folder.path()).empty());
  EXPECT_TRUE(takeUnsavedNotice({}).empty());
  EXPECT_NE(addUnsavedNotice({}, "TALON-160-20261212-203015-unsaved.json"), "");
}

// A note written by hand (or half-written) names only files of the folder that exist.
TEST(UnsavedNotice, NamesOnlyFilesOfTheFolderThatAreStillThere) {
  const testing::TempFolder folder;
  const auto kept = folder.path() / "ORCA-60-20261212-203015-unsaved.json";
  touch(kept);
  std::filesystem::create_directories(folder.path() / "sub");
  touch(folder.path() / "sub" / "inner.json");
  std::ofstream(folder.path() / ".unsaved-notice")
      << "gone-unsaved.json\n../escaped.json\n/etc/passwd\nsub/inner.json\n\n.\n..\nsub\n"
      << kept.filename().string();  // the last line without its end
  EXPECT_EQ(takeUnsavedNotice(folder.path()), (Paths{kept}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".unsaved-notice"));
}

TEST(UnsavedNotice, AnOversizedNoteIsNoNoteAndIsRemoved) {
  const testing::TempFolder folder;
  const auto kept = folder.path() / "ORCA-60-20261212-203015-unsaved.json";
  touch(kept);
  {
    std::ofstream note(folder.path() / ".unsaved-notice");
    note << kept.filename().string() << '\n' << std::string(70 * 1024, 'x') << '\n';
  }
  EXPECT_TRUE(takeUnsavedNotice(folder.path()).empty());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".unsaved-notice"));
}

}  // namespace
}  // namespace trimwerk::settings
