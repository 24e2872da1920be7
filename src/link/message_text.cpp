/*
 * Turns the string table's formats, numbers, texts and paths into the UTF-16 messages the link
 * shows. formatText walks the format once, taking arguments in order. appendWithinBuffer keeps a
 * message within the fixed message buffer. utf16FromUtf8 decodes step by step, and pathText feeds
 * it a path's UTF-8 bytes. Number text comes from the settings helpers, not from the C locale.
 */
#include "link/message_text.h"

#include <array>

#include "settings/number_text.h"
#include "settings/utf8_path.h"
#include "settings/utf_text.h"

namespace trimwerk::link {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

void appendAscii(std::u16string& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

void appendDecimal(std::u16string& out, std::uint32_t value) {
  appendAscii(out, settings::decimalText(value));
}

void appendHex8(std::u16string& out, std::uint32_t value) {
  appendAscii(out, settings::hexDigits(value, 8));
}

}  // namespace

std::u16string formatText(std::u16string_view format,
                          std::initializer_list<TextArgument> arguments) {
  static constexpr std::u16string_view kDecimal = u"%u";
  static constexpr std::u16string_view kHex8 = u"%08x";
  static constexpr std::u16string_view kText = u"%s";
  static constexpr std::u16string_view kPercent = u"%%";

  std::u16string out;
  auto next = arguments.begin();
  std::size_t i = 0;
  // A conversion that cannot be filled falls through to the copy at the bottom one unit at a time.
  // So "%u" met by a text argument is copied as '%' then 'u', and that argument stays for the next
  // conversion.
  while (i < format.size()) {
    const std::u16string_view rest = format.substr(i);
    // "%%" is checked first, so "%%u" gives the literal "%u" and takes no argument.
    if (rest.starts_with(kPercent)) {
      out.push_back(u'%');
      i += kPercent.size();
      continue;
    }
    const bool wantsNumber = rest.starts_with(kDecimal) || rest.starts_with(kHex8);
    const bool wantsText = rest.starts_with(kText);
    if ((wantsNumber || wantsText) && next != arguments.end()) {
      if (wantsNumber && std::holds_alternative<std::uint32_t>(*next)) {
        const std::uint32_t value = std::get<std::uint32_t>(*next++);
        if (rest.starts_with(kDecimal)) {
          appendDecimal(out, value);
          i += kDecimal.size();
        } else {
          appendHex8(out, value);
          i += kHex8.size();
        }
        continue;
      }
      if (wantsText && std::holds_alternative<std::u16string_view>(*next)) {
        out.append(std::get<std::u16string_view>(*next++));
        i += kText.size();
        continue;
      }
    }
    out.push_back(format[i]);
    ++i;
  }
  return out;
}

void appendWithinBuffer(std::u16string& buffer, std::u16string_view piece,
                        std::size_t bufferUnits) {
  // bufferUnits counts the terminator, so 0 or 1 units hold nothing. With 5 units the capacity is
  // 4: "abc" plus "xyz" keeps "abcx".
  const std::size_t capacity = bufferUnits == 0 ? 0 : bufferUnits - 1;
  // A buffer already at or past capacity is cut back to it and the piece is dropped.
  if (buffer.size() >= capacity) {
    buffer.resize(capacity);
    return;
  }
  buffer.append(piece.substr(0, capacity - buffer.size()));
}

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string out;
  while (!text.empty()) {
    const settings::Utf8Step step = settings::nextUtf8Step(text);
    if (!step.wellFormed) {
      out.push_back(kReplacementCharacter);
    } else if (step.codePoint >= 0x10000) {
      const char32_t code = step.codePoint - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(step.codePoint));
    }
    // The decoder's length is removed after a malformed step too, so one U+FFFD stands for all the
    // bytes that step covered.
    text.remove_prefix(step.length);
  }
  return out;
}

std::u16string pathText(const std::filesystem::path& path) {
  return utf16FromUtf8(settings::utf8Path(path));
}

}  // namespace trimwerk::link
