/*
 * Tests formatText, appendWithinBuffer and utf16FromUtf8 by calling each directly on literal input
 * and comparing the exact result. Together they fill message patterns, keep messages within a
 * fixed buffer, and turn UTF-8 paths into UTF-16.
 */
#include "link/message_text.h"

#include <gtest/gtest.h>

namespace trimwerk::link {
namespace {

// Each argument fills the next conversion in turn, so the two numbers land in pattern order;
// lower-case digits appear even in the all-letters value 0xabcdef01.
TEST(FormatText, PrintsEachNumberAsEightLowerCaseHexDigits) {
  EXPECT_EQ(formatText(u"System has error code 0x%08x-0x%08x", {0xFFFFFFFEu, 0x5u}),
            u"System has error code 0xfffffffe-0x00000005");
  EXPECT_EQ(formatText(u"%08x|%08x", {0u, 0xABCDEF01u}), u"00000000|abcdef01");
}

TEST(FormatText, PrintsDecimalNumbersAndTexts) {
  EXPECT_EQ(formatText(u"%u of %u", {0u, 4294967295u}), u"0 of 4294967295");
  EXPECT_EQ(formatText(u"at %s now", {std::u16string_view(u"/dev/hidraw\u00e4")}),
            u"at /dev/hidraw\u00e4 now");
  EXPECT_EQ(formatText(u"100%% %u", {7u}), u"100% 7");
}

// A conversion is filled only when the next argument has its kind: a number for %08x and %u, a
// text for %s. Anything else, such as %d, a bare %x or a lone % at the end, stays in the output as
// written.
TEST(FormatText, LeavesConversionsWithoutAMatchingArgumentAsWritten) {
  EXPECT_EQ(formatText(u"%08x-%08x", {1u}), u"00000001-%08x");
  EXPECT_EQ(formatText(u"%s", {5u}), u"%s");
  EXPECT_EQ(formatText(u"%u", {std::u16string_view(u"x")}), u"%u");
  EXPECT_EQ(formatText(u"%d %x %", {1u}), u"%d %x %");
  EXPECT_EQ(formatText(u"", {1u}), u"");
}

// A buffer of 6 units holds 5 of text plus the terminator: "abc" takes only "de" of "defgh", and
// "x" then finds no room.
TEST(AppendWithinBuffer, CutsToTheRoomLeftBeforeTheTerminator) {
  std::u16string text = u"abc";
  appendWithinBuffer(text, u"defgh", 6);
  EXPECT_EQ(text, u"abcde");
  appendWithinBuffer(text, u"x", 6);
  EXPECT_EQ(text, u"abcde");
}

// Without a size the limit is 2047 units, and text already past it is cut down to that length too.
TEST(AppendWithinBuffer, MessageBufferHolds2047Units) {
  std::u16string text(2000, u'a');
  appendWithinBuffer(text, std::u16string(100, u'b'));
  EXPECT_EQ(text.size(), 2047u);
  EXPECT_EQ(text.back(), u'b');
  std::u16string tooLong(3000, u'a');
  appendWithinBuffer(tooLong, u"b");
  EXPECT_EQ(tooLong.size(), 2047u);
}

TEST(Utf16FromUtf8, ConvertsEveryPlane) {
  EXPECT_EQ(utf16FromUtf8("/dev/hidraw0"), u"/dev/hidraw0");
  EXPECT_EQ(utf16FromUtf8("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), u"\u00e4\u20ac\U0001F600");
}

// Each malformed piece becomes its own U+FFFD, and the valid bytes around it are kept.
TEST(Utf16FromUtf8, ReplacesMalformedSequences) {
  EXPECT_EQ(utf16FromUtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(utf16FromUtf8("a\xC3"), u"a\uFFFD");  // cut short at the end
  EXPECT_EQ(utf16FromUtf8("\xE2\x82"
                          "x"),
            u"\uFFFDx");                                    // cut short before an ASCII byte
  EXPECT_EQ(utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong
  EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD");      // a surrogate
  EXPECT_EQ(utf16FromUtf8("\xF4\x90\x80\x80"), u"\uFFFD");  // past U+10FFFF
}

}  // namespace
}  // namespace trimwerk::link
