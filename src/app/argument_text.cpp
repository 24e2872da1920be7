/*
 * Turns argument bytes into UTF-16 text and back. Well-formed UTF-8 is decoded, and each byte of
 * anything else becomes a lone surrogate in U+DC80..U+DCFF. argumentBytes undoes both steps,
 * re-encoding characters as UTF-8 and turning escapes back into their bytes, so it can give back
 * the bytes argumentText started from.
 */
#include "app/argument_text.h"

#include <cstdint>

#include "settings/utf_text.h"

namespace trimwerk::app {
namespace {

// A byte 0x80..0xFF that is no part of UTF-8 becomes U+DC00 + byte, U+DC80..U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

}  // namespace

QString argumentText(std::string_view bytes) {
  std::u16string text;
  while (!bytes.empty()) {
    const settings::Utf8Step step = settings::nextUtf8Step(bytes);
    if (!step.wellFormed) {
      // One byte at a time: the bytes after a bad lead may start a character of their own.
      text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    const char32_t c = step.codePoint;
    // Above the BMP a code point becomes a surrogate pair; U+1F600 gives 0xF600, so the high unit
    // is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    bytes.remove_prefix(step.length);
  }
  return QString::fromStdU16String(text);
}

std::string argumentBytes(const QString& text) {
  const std::u16string units = text.toStdU16String();
  std::string bytes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // A pair is tested before the escape range, because the low half of a pair may itself fall in
    // U+DC80..U+DCFF; a high surrogate not followed by a low one is not paired.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      settings::appendUtf8(bytes,
                           0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= kFirstEscape && unit <= kLastEscape) {
      // An escape gives its byte back: 0xDC9E - 0xDC00 = 0x9E.
      bytes += static_cast<char>(unit - kEscapeBase);
    } else {
      // Every other unit, a lone surrogate outside the escape range included, goes through
      // appendUtf8 as a code point of its own.
      settings::appendUtf8(bytes, unit);
    }
  }
  return bytes;
}

QStringList argumentsFromCommandLine(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << argumentText(argv[i]);
  return arguments;
}

}  // namespace trimwerk::app
