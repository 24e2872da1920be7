// UTF-16 to UTF-8 and back, with the forms that are not text.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "settings/utf_text.h"

namespace trimwerk::settings {
namespace {

struct Pair {
  std::u16string utf16;
  std::string utf8;
};

class UtfText : public ::testing::TestWithParam<Pair> {};

TEST_P(UtfText, BothWays) {
  EXPECT_EQ(utf8FromUtf16(GetParam().utf16), GetParam().utf8);
  EXPECT_EQ(utf16FromUtf8(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(OneToFourBytes, UtfText,
                         ::testing::Values(Pair{u"", ""}, Pair{u"5600mV", "5600mV"},
                                           Pair{u"90\u00B0C",
                                                "90\xC2\xB0"
                                                "C"},                        // degree sign, 2 bytes
                                           Pair{u"\u2026", "\xE2\x80\xA6"},  // ellipsis, 3 bytes
                                           Pair{u"Gr\u00FC\u00DFe",
                                                "Gr\xC3\xBC\xC3\x9F"
                                                "e"},
                                           Pair{u"\U0001F600",
                                                "\xF0\x9F\x98\x80"},  // surrogate pair, 4 bytes
                                           Pair{u"\uFFFF", "\xEF\xBF\xBF"}));

TEST(Utf8FromUtf16, LoneSurrogatesBecomeReplacementCharacters) {
  const std::u16string lone{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
  EXPECT_EQ(utf8FromUtf16(lone),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  const std::u16string highAtEnd{char16_t(0xD83D)};
  EXPECT_EQ(utf8FromUtf16(highAtEnd), "\xEF\xBF\xBD");
}

TEST(Utf16FromUtf8, RefusesWhatIsNoUtf8) {
  for (const char* bad : {
           "\x80",  // continuation byte without a lead
           "\xC2",  // lead byte at the end
           "\xC2"
           "A",                 // lead byte without its continuation
           "\xC0\xAF",          // overlong '/'
           "\xE0\x80\xAF",      // overlong '/' in three bytes
           "\xED\xA0\x80",      // a surrogate written as UTF-8
           "\xF4\x90\x80\x80",  // above U+10FFFF
           "\xFF",
       }) {
    EXPECT_EQ(utf16FromUtf8(bad), std::nullopt) << ::testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace trimwerk::settings

namespace trimwerk::settings {
namespace {

struct PathBytes {
  std::string bytes;     // as the file system holds them
  std::string replaced;  // valid UTF-8
  std::string escaped;   // the bytes told back exactly
};

class BytesOfAPath : public ::testing::TestWithParam<PathBytes> {};

// File names that are no UTF-8 (an old Latin-1 "café") go into JSON replaced, and beside that
// escaped so that the very bytes can be had again.
TEST_P(BytesOfAPath, AreReplacedAndEscaped) {
  const PathBytes& c = GetParam();
  EXPECT_EQ(utf8WithReplacement(c.bytes), c.replaced);
  EXPECT_EQ(escapedBytes(c.bytes), c.escaped);
  EXPECT_EQ(isUtf8(c.bytes), c.bytes == c.replaced);
  EXPECT_TRUE(isUtf8(utf8WithReplacement(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesOfAPath,
    ::testing::Values(PathBytes{"/tmp/talon.json", "/tmp/talon.json", "/tmp/talon.json"},
                      PathBytes{"caf\xc3\xa9.json", "caf\xc3\xa9.json", "caf\xc3\xa9.json"},
                      PathBytes{"caf\xe9.json", "caf\xef\xbf\xbd.json", "caf\\xe9.json"},
                      PathBytes{"\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd", "\\xff\\xfe"},
                      // A lead byte with too few continuation bytes: one piece, one U+FFFD.
                      PathBytes{"a\xe2\x82z", "a\xef\xbf\xbdz", "a\\xe2\\x82z"},
                      PathBytes{"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "\\xc0\\xaf"},
                      PathBytes{"\xed\xa0\x80", "\xef\xbf\xbd", "\\xed\\xa0\\x80"},
                      // A backslash is doubled, so that "\x" in a name is no escape.
                      PathBytes{"a\\xe9", "a\\xe9", "a\\\\xe9"},
                      PathBytes{"a\\\xe9", "a\\\xef\xbf\xbd", "a\\\\\\xe9"},
                      PathBytes{"", "", ""}));

}  // namespace
}  // namespace trimwerk::settings
