// Messages in German on request, numbers always with a decimal point. How the language follows the
// environment on POSIX systems is in language_posix_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace trimwerk::cli::testing {
namespace {

TEST_F(CliTest, GermanShowHasGermanLabelsAndDecimalPoints) {
  const CliResult result = run({"--lang", "de", "--demo", "talon", "show"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Regler: TALON 160\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Schlüssel"), std::string::npos);
  EXPECT_EQ(columns(lineStartingWith(result.out, "gear-ratio")),
            (std::vector<std::string>{"gear-ratio", "Übersetzung", "1.00:1", "0.00..655.00:1"}))
      << result.out;
}

}  // namespace
}  // namespace trimwerk::cli::testing
