// Building the texts the link shows: placing numbers and paths into the string table's formats,
// and joining pieces in a message buffer of fixed size. Independent of the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "res/string_table.h"

namespace trimwerk::link {

using TextArgument = std::variant<std::uint32_t, std::u16string_view>;

// Replaces the conversions of `format` with `arguments` in order: "%u" a number in decimal,
// "%08x" a number as eight lower-case hexadecimal digits, "%s" a text; "%%" gives "%". A
// conversion without a matching argument (none left, or the wrong kind) stays as written.
std::u16string formatText(std::u16string_view format,
                          std::initializer_list<TextArgument> arguments);

// Appends `piece` to `buffer`, cut so that the buffer holds at most bufferUnits - 1 UTF-16 units,
// as a terminated buffer of that size would.
void appendWithinBuffer(std::u16string& buffer, std::u16string_view piece,
                        std::size_t bufferUnits = res::kMessageBufferUnits);

// UTF-8 (as Linux device paths come) to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

// A path as a message names it: its bytes read as UTF-8.
std::u16string pathText(const std::filesystem::path& path);

}  // namespace trimwerk::link
