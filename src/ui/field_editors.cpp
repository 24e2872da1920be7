#include "ui/field_editors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "params/flags.h"
#include "ui/display_format.h"
#include "ui/families.h"
#include "ui/field_rules.h"
#include "ui/unit_parsing.h"

namespace trimwerk::ui {
namespace {

constexpr int kPoleCountField = 1019;
constexpr std::int32_t kMinPoleCount = 2;
constexpr std::int32_t kMaxPoleCount = 32;

// The ORCA I part is also kept, ten times over, in capacityLimit, which ORCA has no field for.
constexpr std::uint16_t kOrcaIPartToCapacity = 10;

char16_t unitMarkFor(FieldFormat format) {
  return format == FieldFormat::GearRatio ? kRatioMark : kAmpereHourMark;
}

double scaleFor(FieldFormat format) {
  return format == FieldFormat::GearRatio ? 100.0 : 10.0;
}

// The word to show for a field whose text was not taken. A block without the warning limits (80
// bytes) holds something else at their offsets, so those fields show nothing stored: 0.
std::uint16_t shownWord(int controlId, const FieldDisplay& display,
                        const EscParameterBlock& block) {
  if (isWarningLimitField(controlId) && !block.isExtendedForm())
    return 0;
  return block.get(display.word);
}

FieldCommit show(std::u16string text) {
  return FieldCommit{std::move(text), false};
}

// A family or block the field does not serve: nothing is stored.
FieldCommit commitUnserved(int controlId, std::u16string_view text,
                           const EscParameterBlock& block) {
  if (controlId == 1011) {
    // The parsed number as "%umV", with -1 standing for text that is no number.
    const ParsedInteger parsed = parseUnitInteger(text, kMilliVolt);
    const std::int32_t shown = parsed.valid ? parsed.value : -1;
    return show(formatUnsigned(static_cast<std::uint32_t>(shown), kMilliVolt));
  }
  if (controlId == 1017)
    return FieldCommit{};  // the typed text stays
  const auto display = familyIndependentDisplay(controlId);
  if (!display)
    return FieldCommit{};
  if (display->format != FieldFormat::Integer &&
      !parseUnitDecimal(text, unitMarkFor(display->format)).valid) {
    return show(display->format == FieldFormat::GearRatio ? formatGearRatio(0)
                                                          : formatCapacity(0, true));
  }
  return show(formatFieldWord(*display, shownWord(controlId, *display, block)));
}

FieldCommit commitPoleCount(std::uint32_t escTypeCode, std::u16string_view text,
                            EscParameterBlock& block) {
  const ParsedInteger parsed = parseUnitInteger(text, {});
  const std::int32_t value = parsed.valid ? parsed.value : 0;
  if (!isTalonOrVesta(escTypeCode))
    return show(formatUnsigned(static_cast<std::uint32_t>(value)));
  if (value % 2 == 0 && value >= kMinPoleCount && value <= kMaxPoleCount) {
    block.set(field::poleCount, static_cast<std::uint16_t>(value));
    return show(formatUnsigned(static_cast<std::uint32_t>(value)));
  }
  // The count is read now, before the error box opens: while the box is open a device
  // notification may run and change the block.
  FieldCommit commit = show(formatUnsigned(block.get(field::poleCount)));
  commit.showPoleCountError = !text.empty();
  return commit;
}

}  // namespace

FieldCommit commitFieldText(int controlId, std::uint32_t escTypeCode, std::u16string_view text,
                            EscParameterBlock& block) {
  text = text.substr(0, std::min(text.size(), kFieldTextUnits));
  if (controlId == kPoleCountField)
    return commitPoleCount(escTypeCode, text, block);

  const auto rule = servedFieldRule(controlId, escTypeCode, block);
  if (!rule)
    return commitUnserved(controlId, text, block);

  const FieldDisplay& display = rule->display;
  if (display.format == FieldFormat::Integer) {
    const ParsedInteger parsed = parseUnitInteger(text, display.unit);
    if (parsed.valid && parsed.value >= rule->min && parsed.value <= rule->max) {
      const auto word = static_cast<std::uint16_t>(parsed.value);
      block.set(display.word, word);
      if (controlId == 1017 && isOrca(escTypeCode))
        block.set(field::capacityLimit, static_cast<std::uint16_t>(word * kOrcaIPartToCapacity));
    }
  } else {
    const ParsedDecimal parsed = parseUnitDecimal(text, unitMarkFor(display.format));
    // A text that is no number counts as -1, below every range.
    const double value = parsed.valid ? static_cast<double>(parsed.value) : -1.0;
    if (value >= rule->min && value <= rule->max) {
      // Exact in double: the float's 24-bit mantissa times 10 or 100. Truncated, so '2.3', whose
      // nearest float lies just below, stores 22.
      const double scaled = std::trunc(value * scaleFor(display.format));
      block.set(display.word, static_cast<std::uint16_t>(scaled));
    }
  }
  return show(formatFieldWord(display, block.get(display.word)));
}

bool applyPoleCountSpin(std::uint32_t escTypeCode, std::u16string_view fieldText,
                        EscParameterBlock& block) {
  if (!isTalonOrVesta(escTypeCode))
    return false;
  fieldText = fieldText.substr(0, std::min(fieldText.size(), kFieldTextUnits));
  return commitPoleCount(escTypeCode, fieldText, block).showPoleCountError;
}

std::optional<int> applyComboSelection(int controlId, std::uint32_t escTypeCode, int index,
                                       std::u16string_view itemText, EscParameterBlock& block) {
  if (index < 0)
    return std::nullopt;
  const bool served = isKnownFamily(escTypeCode);
  std::uint32_t flags = block.get(field::flags);

  switch (controlId) {
    case 1010:
      // The item text decides, first hit wins; the items read the same in every language.
      if (served) {
        if (itemText.find(u"LiPo") != std::u16string_view::npos)
          flags = flagbits::withBatteryType(flags, flagbits::BatteryType::LiPo);
        else if (itemText.find(u"LiFePo") != std::u16string_view::npos)
          flags = flagbits::withBatteryType(flags, flagbits::BatteryType::LiFePo);
        else if (itemText.find(u"NiMh/NiCd") != std::u16string_view::npos)
          flags = flagbits::withBatteryType(flags, flagbits::BatteryType::NiMh);
        block.set(field::flags, flags);
      }
      return std::nullopt;
    case 1014:
      if (index > 2)
        return std::nullopt;
      if (served)
        block.set(field::flags,
                  flagbits::withGovernorType(flags, static_cast<flagbits::GovernorType>(index)));
      return index == 0 ? std::nullopt : std::optional<int>(1018);
    case 1018:
      if (index > 2)
        return std::nullopt;
      if (served)
        block.set(field::flags,
                  flagbits::withBrakeType(flags, static_cast<flagbits::BrakeType>(index)));
      return index == 0 ? std::nullopt : std::optional<int>(1014);
    default:
      return std::nullopt;
  }
}

ButtonOutcome applyButtonState(int controlId, std::uint32_t escTypeCode, bool checked,
                               bool autoTimingChecked, EscParameterBlock& block) {
  std::uint32_t bit = 0;
  bool served = false;
  bool on = checked;
  ButtonOutcome outcome;
  outcome.handled = true;
  switch (controlId) {
    case 1007:
      bit = flagbits::kReverseRotation;
      served = isKnownFamily(escTypeCode);
      break;
    case 1008:
      bit = flagbits::kForwardReverse;
      served = isTalonOrVesta(escTypeCode);
      break;
    case 1012:
      bit = flagbits::kUnderVoltage;
      served = isKnownFamily(escTypeCode);
      break;
    case 1022:
    case 1023:
      // Both radio buttons ask "Auto timing"; the fix-timing field follows it for every family.
      bit = flagbits::kAutoTiming;
      served = isKnownFamily(escTypeCode);
      on = autoTimingChecked;
      outcome.fixTimingEnabled = !autoTimingChecked;
      break;
    case 1025:
      bit = flagbits::kSoftStart;
      served = isTalonOrVesta(escTypeCode);
      break;
    default:
      return ButtonOutcome{};
  }
  if (served)
    block.set(field::flags, flagbits::withBit(block.get(field::flags), bit, on));
  return outcome;
}

}  // namespace trimwerk::ui
