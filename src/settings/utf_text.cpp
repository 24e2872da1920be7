/*
 * Decodes UTF-8 one step at a time in nextUtf8Step and encodes code points in appendUtf8 and
 * appendUtf16. utf16FromUtf8, isUtf8, utf8WithReplacement and escapedBytes loop on nextUtf8Step,
 * removing step.length bytes after each step, so they all judge malformed input alike.
 * utf8FromUtf16 pairs surrogates itself.
 */
#include "settings/utf_text.h"

#include <cstdint>

#include "settings/number_text.h"

namespace trimwerk::settings {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// From U+10000 on, a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
    return;
  }
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 | (cp >> 10));
  out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
}

}  // namespace

Utf8Step nextUtf8Step(std::string_view bytes) {
  if (bytes.empty())
    return {};
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length;
  char32_t cp;
  char32_t smallest;  // below it the form is overlong
  if (lead < 0x80) {
    return {1, lead, true};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return {1, 0, false};  // a continuation byte without a lead, C0, C1 or F5..FF
  }
  std::size_t taken = 1;
  // Stops at the first byte that is not a continuation, so that byte starts the next step: E2 41
  // is a one-byte malformed piece, then 'A'.
  while (taken < length && taken < bytes.size() &&
         isContinuation(static_cast<std::uint8_t>(bytes[taken]))) {
    cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[taken]) & 0x3F);
    ++taken;
  }
  // E0 80 80 decodes to 0, below 0x800 (overlong); F4 90 80 80 gives 0x110000; ED A0 80 gives the
  // surrogate D800. All three are refused.
  if (taken < length || cp < smallest || cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp))
    return {taken, 0, false};
  return {length, cp, true};
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  // Each UTF-16 unit yields at least one byte, so this only reserves a lower bound.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      unit = kReplacement;
    }
    appendUtf8(out, unit);
  }
  return out;
}

std::optional<std::u16string> utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = nextUtf8Step(text);
    if (!step.wellFormed)
      return std::nullopt;
    appendUtf16(out, step.codePoint);
    text.remove_prefix(step.length);
  }
  return out;
}

bool isUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Utf8Step step = nextUtf8Step(bytes);
    if (!step.wellFormed)
      return false;
    bytes.remove_prefix(step.length);
  }
  return true;
}

std::string utf8WithReplacement(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Step step = nextUtf8Step(bytes);
    if (step.wellFormed)
      out.append(bytes.substr(0, step.length));
    else
      appendUtf8(out, kReplacement);
    // A non-empty input always gives a length of at least 1, so this loop ends.
    bytes.remove_prefix(step.length);
  }
  return out;
}

std::string escapedBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Step step = nextUtf8Step(bytes);
    if (step.wellFormed) {
      // Doubling a real backslash keeps an escape unambiguous: a name that already holds the text
      // \xe9 comes out as \\xe9.
      if (step.codePoint == U'\\')
        out += "\\\\";
      else
        out.append(bytes.substr(0, step.length));
    } else {
      for (std::size_t i = 0; i < step.length; ++i)
        out += "\\x" + hexDigits(static_cast<std::uint8_t>(bytes[i]), 2);
    }
    bytes.remove_prefix(step.length);
  }
  return out;
}

}  // namespace trimwerk::settings
