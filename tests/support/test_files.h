// Files for tests on every platform: reading and writing a file plainly, a new temporary folder of the test's own, symbolic links
// where the system makes them, and a disk that is full from a given size on where the system can
// make one. One file per platform (test_files_posix.cpp, _windows.cpp).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace trimwerk::testing {

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text` to `path` as it is, past every check of the code under test.
inline void writePlain(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A new, empty folder under the test run's temporary folder, its name starting with `prefix`;
// empty when none could be made.
std::filesystem::path makeTempFolder(std::string_view prefix);

// `start` and the test's suite and name, for makeTempFolder: the '/' of a parameterised test's
// names becomes '-', so that the folder is one, not a path through folders that do not exist.
inline std::string folderPrefix(std::string_view start, const ::testing::TestInfo& test) {
  std::string prefix = std::string(start) + test.test_suite_name() + "-" + test.name();
  for (char& c : prefix) {
    if (c == '/' || c == '\\')
      c = '-';
  }
  return prefix;
}

// Makes `link` a symbolic link to `target` (on Windows a reparse point: a symbolic link, or for a
// folder a junction when a link needs a right the user lacks). Returns an empty string, else why
// the system made none: wine 8, for one, makes no reparse points at all.
std::string makeSymbolicLink(const std::filesystem::path& target,
                             const std::filesystem::path& link);

// Whether `path` itself is a symbolic link (on Windows any reparse point), not followed.
bool isSymbolicLink(const std::filesystem::path& path);

// While it lives, no file this process writes grows beyond `bytes`: a disk that is full from here
// on (RLIMIT_FSIZE, its signal ignored, so that the write fails with EFBIG, "File too large").
// Windows has no such limit: ok() is false there and the test skips.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  std::uint64_t savedLimit_ = 0;
  void (*previousHandler_)(int) = nullptr;  // SIG_DFL is a null pointer too
  bool restore_ = false;                    // the limit and the handler were changed
  bool ok_ = false;
};

}  // namespace trimwerk::testing
