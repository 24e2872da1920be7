/*
 * POSIX versions of the test file helpers: temporary folders from mkdtemp, symbolic links through
 * std::filesystem with the error text returned, and a file-size limit that lowers RLIMIT_FSIZE and
 * restores it on destruction.
 */
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <system_error>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace trimwerk::testing {

std::filesystem::path makeTempFolder(std::string_view prefix) {
  // mkdtemp replaces the trailing six X's in place and creates the folder, so the edited pattern
  // is the path returned.
  std::string pattern = ::testing::TempDir() + std::string(prefix) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    return {};
  return pattern;
}

std::string makeSymbolicLink(const std::filesystem::path& target,
                             const std::filesystem::path& link) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return error ? error.message() : std::string();
}

bool isSymbolicLink(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored));
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
    return;
  savedLimit_ = limit.rlim_cur;
  // Ignoring SIGXFSZ makes an oversized write fail with EFBIG instead of ending the process; the
  // old handler is kept for the destructor.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  restore_ = true;
  limit.rlim_cur = bytes;
  ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (!restore_)
    return;
  // Re-reads the limits so that only the soft limit is put back and the hard limit stays as it is
  // now.
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = savedLimit_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace trimwerk::testing
