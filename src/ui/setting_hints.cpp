/*
 * Builds the texts the window shows about a setting: a control's tooltip and its screen-reader
 * description, and the message for a refused typed value. controlTooltip puts the setting's label
 * above what controlDescription returns. Both find the setting through settingOfControl and load
 * every fixed phrase from the string table, and readableRange swaps a range's ".." for the table's
 * joining word.
 */
#include "ui/setting_hints.h"

#include "link/message_text.h"
#include "res/text_id.h"
#include "settings/setting_values.h"
#include "ui/control_layout.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {
namespace {

settings::TextLookup lookupIn(const res::StringTable& strings) {
  // The lambda holds a reference to strings, so the lookup must not outlive the table it was made
  // from.
  return [&strings](res::TextId id) { return strings.load(id); };
}

// "5000..8000 mV" as a sentence reads it: "5000 to 8000 mV".
std::u16string readableRange(std::u16string range, const res::StringTable& strings) {
  const std::u16string join = strings.load(res::TextId::RangeJoin);
  // Only the first ".." is replaced; a range without one comes back unchanged.
  if (const auto at = range.find(u".."); at != std::u16string::npos)
    range.replace(at, 2, join);
  return range;
}

}  // namespace

std::u16string controlDescription(int controlId, const params::EscParameterBlock& block,
                                  params::EscType type, const res::StringTable& strings) {
  // The up-down steps the pole count of its buddy field.
  if (controlId == kPoleCountUpDown.upDownId)
    controlId = kPoleCountUpDown.buddyId;
  const settings::Setting* setting = settingOfControl(controlId, type);
  if (!setting)
    return {};
  const settings::TextLookup lookup = lookupIn(strings);
  const settings::SettingDescription description = settings::describeSetting(*setting, block, type);
  // A setting the ESC does not serve is checked before one its block's form does not allow; either
  // gets a fixed hint instead of a range.
  if (!description.served)
    return strings.load(res::TextId::NotServedHint);
  if (!description.allowedByForm)
    return strings.load(res::TextId::NeedsExtendedFormHint);
  if (setting->kind == settings::ValueKind::OnOff)
    return {};  // a check box tells on and off itself
  if (setting->kind == settings::ValueKind::Choice) {
    std::u16string choices;
    for (const settings::Choice& choice : setting->choices) {
      if (!choices.empty())
        choices += u", ";
      // Labels are joined with ", " in the setting's order and passed as the hint's single
      // argument.
      choices += settings::textOf(choice.label, lookup);
    }
    return link::formatText(strings.load(res::TextId::ChoicesHint), {std::u16string_view(choices)});
  }
  std::u16string lines;
  if (const std::u16string_view unit = settings::shownUnit(*setting); !unit.empty()) {
    // The unit line comes first and only when shownUnit is not empty; the allowed-range line
    // always follows.
    link::appendWithinBuffer(lines, link::formatText(strings.load(res::TextId::UnitHint), {unit}));
    link::appendWithinBuffer(lines, u"\n");
  }
  const std::u16string range = readableRange(description.range, strings);
  link::appendWithinBuffer(lines, link::formatText(strings.load(res::TextId::AllowedHint),
                                                   {std::u16string_view(range)}));
  return lines;
}

std::u16string controlTooltip(int controlId, const params::EscParameterBlock& block,
                              params::EscType type, const res::StringTable& strings) {
  const settings::Setting* setting = settingOfControl(controlId, type);
  if (!setting)
    return {};
  std::u16string tip = settings::textOf(setting->label, lookupIn(strings));
  if (const std::u16string details = controlDescription(controlId, block, type, strings);
      !details.empty()) {
    link::appendWithinBuffer(tip, u"\n");
    link::appendWithinBuffer(tip, details);
  }
  return tip;
}

std::u16string refusalText(const FieldRefusal& refusal, std::u16string_view kept,
                           const res::StringTable& strings) {
  // Without a setting the label is empty, but the message is still formatted with the range and
  // kept text.
  const std::u16string label =
      refusal.setting ? settings::textOf(refusal.setting->label, lookupIn(strings)) : u"";
  const std::u16string range = readableRange(refusal.range, strings);
  return link::formatText(strings.load(res::TextId::RefusedKept),
                          {std::u16string_view(label), std::u16string_view(range), kept});
}

}  // namespace trimwerk::ui
