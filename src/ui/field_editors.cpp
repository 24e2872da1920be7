#include "ui/field_editors.h"

#include <algorithm>
#include <utility>

#include "settings/number_text.h"
#include "settings/setting_values.h"
#include "settings/unit_parsing.h"
#include "ui/control_layout.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {
namespace {

using settings::Setting;

// Governor and brake exclude each other in what the lists show.
constexpr int kGovernorListId = 1014;
constexpr int kBrakeListId = 1018;
constexpr int kListItemCount = 3;

FieldCommit show(std::u16string text) {
  FieldCommit commit;
  commit.textToShow = std::move(text);
  return commit;
}

// What the user is told about; the other outcomes cannot come from a served field of its form.
bool isRefusal(settings::SetOutcome outcome) {
  return outcome == settings::SetOutcome::NotAValue ||
         outcome == settings::SetOutcome::OutOfRange || outcome == settings::SetOutcome::NotEven;
}

// The block's value of `setting` as the field's editor shows it.
std::u16string editorText(const Setting& setting, const params::EscParameterBlock& block) {
  return settings::valueText(setting, settings::rawValue(setting, block), {});
}

bool sharesControlWithOtherSetting(int controlId) {
  int count = 0;
  for (const ControlBinding& binding : controlBindings())
    count += binding.controlId == controlId ? 1 : 0;
  return count > 1;
}

// A field whose family does not serve it, or whose block form does not hold it: nothing is
// stored, and the field shows what tells the user least wrongly.
FieldCommit commitUnserved(int controlId, const Setting& setting, std::u16string_view text,
                           const params::EscParameterBlock& block) {
  using settings::parseUnitInteger;
  if (setting.place == settings::Place::CutoffByBattery) {
    // The parsed number as "%umV", with -1 standing for text that is no number.
    const settings::ParsedInteger parsed = parseUnitInteger(text, setting.unit);
    const std::int32_t shown = parsed.valid ? parsed.value : -1;
    return show(settings::formatUnsigned(static_cast<std::uint32_t>(shown), setting.unit));
  }
  if (setting.evenOnly) {
    // The pole count shows the parsed number, or 0.
    const settings::ParsedInteger parsed = parseUnitInteger(text, {});
    return show(
        settings::formatUnsigned(static_cast<std::uint32_t>(parsed.valid ? parsed.value : 0)));
  }
  if (sharesControlWithOtherSetting(controlId))
    return FieldCommit{};  // which unit it would have is unknown: the typed text stays
  if (setting.kind == settings::ValueKind::Decimal) {
    const char16_t mark = setting.decimal == settings::DecimalForm::GearRatio
                              ? settings::kRatioMark
                              : settings::kAmpereHourMark;
    if (!settings::parseUnitDecimal(text, mark).valid)
      return show(settings::valueText(setting, 0, {}));
  }
  // A block without the warning limits (80 bytes) holds something else at their offsets, so
  // those fields show nothing stored: 0.
  if (!settings::allowedByForm(setting, block))
    return show(settings::valueText(setting, 0, {}));
  return show(editorText(setting, block));
}

}  // namespace

FieldCommit commitFieldText(int controlId, std::uint32_t escTypeCode, std::u16string_view text,
                            params::EscParameterBlock& block) {
  text = text.substr(0, std::min(text.size(), kFieldTextUnits));
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode);
  const Setting* setting = settingOfControl(controlId, type);
  if (!setting || setting->kind == settings::ValueKind::Choice ||
      setting->kind == settings::ValueKind::OnOff)
    return FieldCommit{};
  if (!settings::servedBy(*setting, type) || !settings::allowedByForm(*setting, block))
    return commitUnserved(controlId, *setting, text, block);

  const settings::SetResult result = settings::setFromText(*setting, text, block, type);
  // The value is read now, before any error box opens: while a box is open a device notification
  // may run and change the block.
  FieldCommit commit = show(editorText(*setting, block));
  commit.showPoleCountError = setting->evenOnly && !result.stored() && !text.empty();
  commit.taken = result.stored();
  if (!text.empty() && isRefusal(result.outcome))
    commit.refusal = FieldRefusal{setting, result.outcome, result.range};
  return commit;
}

bool applyPoleCountSpin(std::uint32_t escTypeCode, std::u16string_view fieldText,
                        params::EscParameterBlock& block) {
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode);
  const Setting* setting = settingOfControl(kPoleCountUpDown.buddyId, type);
  if (!setting || !settings::servedBy(*setting, type))
    return false;
  return commitFieldText(kPoleCountUpDown.buddyId, escTypeCode, fieldText, block)
      .showPoleCountError;
}

std::optional<int> applyComboSelection(int controlId, std::uint32_t escTypeCode, int index,
                                       std::u16string_view itemText,
                                       params::EscParameterBlock& block) {
  if (index < 0)
    return std::nullopt;
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode);
  const Setting* setting = settingOfControl(controlId, type);
  if (!setting || setting->kind != settings::ValueKind::Choice)
    return std::nullopt;

  if (controlId != kGovernorListId && controlId != kBrakeListId) {
    // The battery list: the item's text decides, and its items read the same in every language.
    for (std::size_t i = 0; i < setting->choices.size(); ++i) {
      if (itemText.find(setting->choices[i].label.literal) != std::u16string_view::npos) {
        settings::storeRaw(*setting, static_cast<std::uint32_t>(i), block, type);
        break;
      }
    }
    return std::nullopt;
  }
  if (index >= kListItemCount)
    return std::nullopt;
  settings::storeRaw(*setting, static_cast<std::uint32_t>(index), block, type);
  // Only what the other list shows is reset; its bits stay in the block.
  if (index == 0)
    return std::nullopt;
  return controlId == kGovernorListId ? kBrakeListId : kGovernorListId;
}

ButtonOutcome applyButtonState(int controlId, std::uint32_t escTypeCode, bool checked,
                               bool autoTimingChecked, params::EscParameterBlock& block) {
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode);
  const Setting* setting = settingOfControl(controlId, type);
  ButtonOutcome outcome;
  for (const ControlBinding& binding : controlBindings()) {
    if (binding.controlId != controlId || !setting)
      continue;
    switch (binding.role) {
      case ControlRole::CheckBox:
        settings::storeRaw(*setting, checked ? 1 : 0, block, type);
        outcome.handled = true;
        return outcome;
      case ControlRole::AutoTimingRadio:
      case ControlRole::FixTimingRadio:
        // Both radio buttons ask "Auto timing"; the fix-timing field follows it for every family.
        settings::storeRaw(*setting, autoTimingChecked ? 0 : 1, block, type);
        outcome.handled = true;
        outcome.fixTimingEnabled = !autoTimingChecked;
        return outcome;
      case ControlRole::Field:
      case ControlRole::List:
        break;
    }
  }
  return outcome;
}

}  // namespace trimwerk::ui
