/*
 * Builds the out-of-range message from the range check's list and asks the window whether to load
 * a file holding such values anyway. outOfRangeText serves both the key-named and the label-named
 * form. outOfRangeAccepted checks the file's block against its ESC's type first and asks only when
 * something is out of range.
 */
#include "link/out_of_range_question.h"

#include "link/message_text.h"
#include "res/text_id.h"
#include "settings/setting_values.h"

namespace trimwerk::link {

std::u16string outOfRangeText(const res::StringTable& strings, std::u16string_view file,
                              const std::vector<settings::OutOfRangeSetting>& found,
                              SettingName name) {
  std::u16string text = formatText(strings.load(res::TextId::OutOfRangeHeading), {file});
  // textOf gets this lookup to turn a setting's label into text from the same string table the
  // message uses.
  const settings::TextLookup lookup = [&strings](res::TextId id) { return strings.load(id); };
  for (const settings::OutOfRangeSetting& entry : found) {
    const std::u16string setting = name == SettingName::Key
                                       ? utf16FromUtf8(entry.setting->key)
                                       : settings::textOf(entry.setting->label, lookup);
    // Every piece goes through appendWithinBuffer, so a long list is cut at the message buffer's
    // size instead of growing past it.
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(text,
                       formatText(strings.load(res::TextId::OutOfRangeLine),
                                  {std::u16string_view(setting), std::u16string_view(entry.value),
                                   std::u16string_view(entry.range)}));
  }
  return text;
}

bool outOfRangeAccepted(WindowPort& window, const res::StringTable& strings,
                        std::u16string_view name, const settings::SettingsFile& file) {
  const auto found = settings::outOfRangeSettings(file.block, file.esc.type());
  if (found.empty())
    return true;
  std::u16string question = outOfRangeText(strings, name, found, SettingName::Label);
  appendWithinBuffer(question, u"\r\n\r\n");
  appendWithinBuffer(question, strings.load(res::TextId::LoadOutOfRangeQuestion));
  // Only the explicit answer loads; Escape, the close button and "Do not load" change nothing.
  constexpr int kDoNotLoad = 1;
  const int answer = window.askQuestion(
      strings.load(res::TextId::EscSettingsCaption), question,
      {strings.load(res::TextId::LoadAllTheSame), strings.load(res::TextId::DoNotLoad)},
      kDoNotLoad);
  // Button 0 is "Load them all the same", and button 1 is the default, so any other answer returns
  // false.
  return answer == 0;
}

}  // namespace trimwerk::link
