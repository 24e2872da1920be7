/*
 * Builds one message from the string table: a heading formatted with the file name, then one
 * CRLF-separated line per entry with the setting's name, value and allowed range, each appended
 * through appendWithinBuffer.
 */
#include "ui/out_of_range_text.h"

#include "link/message_text.h"
#include "settings/setting_values.h"

namespace trimwerk::ui {
namespace {

constexpr std::uint16_t kHeadingId = 20340;
constexpr std::uint16_t kLineId = 20341;

}  // namespace

std::u16string outOfRangeText(const res::StringTable& strings, std::u16string_view file,
                              const std::vector<settings::OutOfRangeSetting>& found,
                              SettingName name) {
  std::u16string text = link::formatText(strings.load(kHeadingId), {file});
  const settings::TextLookup lookup = [&strings](std::uint16_t id) { return strings.load(id); };
  for (const settings::OutOfRangeSetting& entry : found) {
    // Keys are UTF-8 and are widened, while labels are resolved through the string table by the
    // lookup above.
    const std::u16string setting = name == SettingName::Key
                                       ? link::utf16FromUtf8(entry.setting->key)
                                       : settings::textOf(entry.setting->label, lookup);
    link::appendWithinBuffer(text, u"\r\n");
    link::appendWithinBuffer(
        text, link::formatText(strings.load(kLineId),
                               {std::u16string_view(setting), std::u16string_view(entry.value),
                                std::u16string_view(entry.range)}));
  }
  return text;
}

}  // namespace trimwerk::ui
