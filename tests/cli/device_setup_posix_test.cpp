// trimwerk-cli's device set-up where POSIX calls make the fault: a read-only state folder
// (permissions, root given up).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

namespace fs = std::filesystem;

// As the window refuses it (tests/app): root may write anywhere, so a child gives root up.
TEST_F(CliTest, AReadOnlyStateFolderIsRefusedAtStart) {
  const fs::path readOnly = path("read-only");
  fs::create_directory(readOnly);
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec;
  fs::permissions(path(""), readable | fs::perms::owner_write);
  fs::permissions(readOnly, readable);
  const std::string state = (readOnly / "esc.json").string();
  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
          std::_Exit(2);
        const CliResult result =
            run({"--demo", "talon", "--demo-state", state, "set", "bec-voltage=6000"});
        const std::string expected = state + ": the folder " + readOnly.string() +
                                     " cannot be written to: Permission denied\n";
        if (result.exitCode != 3 || result.err != expected) {
          std::fprintf(stderr, "exit %d: %s", result.exitCode, result.err.c_str());
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace trimwerk::cli::testing
