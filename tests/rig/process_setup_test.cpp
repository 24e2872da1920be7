// The process set-up both programs make at start.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "rig/process_setup.h"

namespace trimwerk::rig {
namespace {

TEST(ProcessSetupDeathTest, AClosedPipeIsAFailedWriteNotTheEnd) {
  EXPECT_EXIT(
      {
        static_cast<void>(std::signal(SIGPIPE, SIG_DFL));  // as a shell starts a program
        ignoreBrokenPipes();
        int ends[2];
        if (::pipe(ends) != 0)
          std::_Exit(2);
        ::close(ends[0]);
        const ssize_t written = ::write(ends[1], "x", 1);
        std::_Exit(written < 0 && errno == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace trimwerk::rig
