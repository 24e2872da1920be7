#include "hid/hid_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

namespace trimwerk::hid {
namespace {

struct TextCase {
  const wchar_t* text;
  std::uint32_t number;
};

class HidapiErrorTexts : public ::testing::TestWithParam<TextCase> {
 protected:
  // The texts below are glibc's in the C locale, which a test program runs in.
  void SetUp() override { ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C"); }
};

TEST_P(HidapiErrorTexts, MapToTheErrnoTheyDescribe) {
  EXPECT_EQ(errorNumberFromHidapiText(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HidapiErrorTexts,
    ::testing::Values(TextCase{L"No such file or directory", ENOENT},
                      TextCase{L"Permission denied", EACCES}, TextCase{L"No such device", ENODEV},
                      // The longer description wins over the shorter one it starts with.
                      TextCase{L"No such device or address", ENXIO},
                      // Behind hidapi's prefix.
                      TextCase{L"ioctl (GRDESC): Input/output error", EIO},
                      // "I/O error" ends this text but is not a whole description of it.
                      TextCase{L"Remote I/O error", EREMOTEIO},
                      TextCase{L"hid_read_timeout: unexpected poll error (device disconnected)",
                               ENODEV},
                      TextCase{L"Success", 0}, TextCase{L"", 0},
                      TextCase{L"Something hidapi made up", 0}));

}  // namespace
}  // namespace trimwerk::hid
