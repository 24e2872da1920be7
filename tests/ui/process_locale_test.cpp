// The Qt window sets the process locale from the environment at start. The test program does the
// same, and the suite runs it a second time under LC_ALL=de_DE.UTF-8 (see CMakeLists.txt), so any
// parsing or formatting that follows the C locale fails there.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

const bool kLocaleFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;

TEST(ProcessLocale, IsTheOneThisRunAskedFor) {
  const char* wanted = std::getenv("TRIMWERK_TEST_LOCALE");
  if (wanted == nullptr)
    GTEST_SKIP() << "this run uses the environment's locale as it is";
  ASSERT_TRUE(kLocaleFromEnvironment) << "locale " << wanted << " is not installed";
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), wanted);
  // The locale really has a decimal comma, so a locale-bound conversion would show.
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2,5");
}

}  // namespace
