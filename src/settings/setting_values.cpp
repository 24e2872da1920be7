/*
 * Turns a settings row plus a block into values and back. Reads go through rawValue, which decodes
 * flag rows to an index and otherwise takes the word at wordOffset; valueText and rangeText then
 * format it. effectiveLimits swaps the cut-off's family range for the one the block's battery bits
 * pick. setFromText checks read-only, family and form, parses the text, checks range and evenness,
 * and only then stores.
 */
#include "settings/setting_values.h"

#include "params/flags.h"
#include "res/text_id.h"
#include "settings/number_text.h"
#include "settings/unit_parsing.h"

namespace trimwerk::settings {
namespace {

// The cut-off ranges per battery type; the value 3 of the battery bits, which only an ESC can
// hold, counts as LiPo.
Limits cutoffLimits(std::uint32_t flags) {
  // The limits are per cell in mV, the unit the cut-off row is typed in.
  switch (params::flagbits::batteryType(flags)) {
    case params::flagbits::BatteryType::NiMh:
      return {true, 700, 1200};
    case params::flagbits::BatteryType::LiFePo:
      return {true, 1800, 2600};
    case params::flagbits::BatteryType::LiPo:
      break;
  }
  return {true, 2700, 3500};
}

// Decimal places of the word: hundredths of the gear ratio, tenths of an ampere-hour.
int decimalPlaces(DecimalForm form) {
  return form == DecimalForm::GearRatio ? 2 : 1;
}

// Turns whole-unit limits into word steps in 64 bits: a gear-ratio max of 655 becomes 65500
// hundredths, a capacity max of 100 becomes 1000 tenths.
std::int64_t stepsOf(DecimalForm form, std::int32_t whole) {
  return form == DecimalForm::GearRatio ? std::int64_t{whole} * 100 : std::int64_t{whole} * 10;
}

char16_t unitMark(DecimalForm form) {
  return form == DecimalForm::GearRatio ? kRatioMark : kAmpereHourMark;
}

// Formats a whole-unit bound for rangeText: 655 as a gear ratio reads "655.00", 100 as a capacity
// reads "100.0".
std::u16string decimalText(DecimalForm form, double value) {
  return form == DecimalForm::GearRatio ? formatFixed(value, 2) : formatFixed(value, 1);
}

bool isChoiceKind(const Setting& setting) {
  return setting.kind == ValueKind::Choice || setting.kind == ValueKind::OnOff;
}

// Compares the text exactly against each choice's ASCII key, case included; labels are not
// accepted, and the first matching position is the index.
std::optional<int> choiceIndex(const Setting& setting, std::u16string_view text) {
  for (std::size_t i = 0; i < setting.choices.size(); ++i) {
    if (utf16FromAscii(setting.choices[i].key) == text)
      return static_cast<int>(i);
  }
  return std::nullopt;
}

// Writes at wordOffset as it is at the time of the call, so a cut-off lands in the word the
// battery bits pick now; this is why battery-type must be set first when several settings are
// applied.
void storeWord(const Setting& setting, std::uint16_t word, params::EscParameterBlock& block,
               params::EscType type) {
  block.set(params::U16Field{wordOffset(setting, block)}, word);
  // ORCA has no capacity-limit field; its I part is kept there ten times over.
  if (setting.setsCapacityTimesTen && type.isOrca())
    block.set(params::field::capacityLimit, static_cast<std::uint16_t>(word * 10u));
}

}  // namespace

// The cut-off row takes its offset from the block's current flags, so changing the battery type
// moves where its reads and writes land; every other row uses its fixed offset.
std::size_t wordOffset(const Setting& setting, const params::EscParameterBlock& block) {
  if (setting.place == Place::CutoffByBattery)
    return params::flagbits::cutoffFieldFor(block.get(params::field::flags)).offset;
  return setting.offset;
}

// Uses the string table only when the text has an id and a lookup is given; otherwise it returns
// the literal.
std::u16string textOf(const Text& text, const TextLookup& lookup) {
  if (text.stringId != res::TextId{} && lookup)
    return lookup(text.stringId);
  return std::u16string(text.literal);
}

std::uint32_t rawValue(const Setting& setting, const params::EscParameterBlock& block) {
  const std::uint32_t flags = block.get(params::field::flags);
  switch (setting.kind) {
    case ValueKind::Choice:
      return static_cast<std::uint32_t>(setting.codec.decode(flags));
    case ValueKind::OnOff:
      return params::flagbits::isSet(flags, setting.mask) ? 1 : 0;
    case ValueKind::Integer:
    case ValueKind::Decimal:
    case ValueKind::Opaque:
      break;
  }
  // Only the catch-all opaque row gets here with FlagBits; it yields the masked bits as they sit
  // in the word, not shifted.
  if (setting.place == Place::FlagBits)
    return flags & setting.mask;
  if (setting.place == Place::Word32)
    return block.get(params::U32Field{setting.offset});
  return block.get(params::U16Field{wordOffset(setting, block)});
}

std::u16string valueText(const Setting& setting, std::uint32_t raw, const TextLookup& lookup) {
  switch (setting.kind) {
    case ValueKind::Integer:
      return formatUnsigned(raw, setting.unit);
    case ValueKind::Decimal:
      if (setting.decimal == DecimalForm::GearRatio)
        return formatGearRatio(static_cast<std::uint16_t>(raw));
      return formatCapacity(static_cast<std::uint16_t>(raw), true);
    case ValueKind::Choice:
    case ValueKind::OnOff:
      // A raw index with no entry, such as battery bits of 3 against three choices, is shown as
      // the bare number "3".
      if (raw < setting.choices.size())
        return textOf(setting.choices[raw].label, lookup);
      return formatUnsigned(raw);
    case ValueKind::Opaque:
      return formatHex(raw, setting.place == Place::Word16 ? 4 : 8);
  }
  return {};
}

std::u16string_view shownUnit(const Setting& setting) {
  if (setting.kind == ValueKind::Integer)
    return setting.unit;
  if (setting.kind == ValueKind::Decimal)
    return setting.decimal == DecimalForm::GearRatio ? u":1" : u"Ah";
  return {};
}

Limits effectiveLimits(const Setting& setting, const params::EscParameterBlock& block,
                       params::EscType type) {
  Limits limits = limitsFor(setting, type);
  // Only served rows get the battery range, so a family that lacks the cut-off still reports it as
  // unserved.
  if (limits.served && setting.place == Place::CutoffByBattery)
    limits = cutoffLimits(block.get(params::field::flags));
  return limits;
}

std::u16string rangeText(const Setting& setting, const params::EscParameterBlock& block,
                         params::EscType type) {
  const Limits limits = effectiveLimits(setting, block, type);
  if (!limits.served)
    return {};
  // Choice and on/off ranges list the keys a file may use: "nimh, lipo, lifepo" or "off, on".
  if (isChoiceKind(setting)) {
    std::u16string text;
    for (const Choice& choice : setting.choices) {
      if (!text.empty())
        text += u", ";
      text += utf16FromAscii(choice.key);
    }
    return text;
  }
  if (setting.kind == ValueKind::Decimal) {
    const std::u16string_view unit = shownUnit(setting);
    const bool ratio = setting.decimal == DecimalForm::GearRatio;
    // The ratio mark follows the number directly ("0.00..655.00:1"), while Ah gets a space
    // ("0.0..100.0 Ah").
    return decimalText(setting.decimal, limits.min) + u".." +
           decimalText(setting.decimal, limits.max) +
           (ratio ? std::u16string(unit) : u" " + std::u16string(unit));
  }
  if (setting.kind != ValueKind::Integer)
    return {};
  const auto min = static_cast<std::uint32_t>(limits.min);
  const auto max = static_cast<std::uint32_t>(limits.max);
  // Even-only rows show the first two values and the maximum: 2..32 reads "2, 4 … 32".
  std::u16string text = setting.evenOnly ? formatUnsigned(min) + u", " + formatUnsigned(min + 2) +
                                               u" \u2026 " + formatUnsigned(max)
                                         : formatUnsigned(min) + u".." + formatUnsigned(max);
  // A unit that starts with the degree sign is joined without a space: "0..30°" against
  // "5000..8000 mV".
  if (!setting.unit.empty())
    text += (setting.unit.front() == u'\u00B0' ? u"" : u" ") + std::u16string(setting.unit);
  return text;
}

std::uint32_t wordsPerUnit(const Setting& setting) {
  if (setting.kind != ValueKind::Decimal)
    return 1;
  return setting.decimal == DecimalForm::GearRatio ? 100 : 10;
}

// A gear-ratio word of 350 gives 3.5 and a capacity word of 25 gives 2.5; integer words come back
// unchanged.
double valueInUnit(const Setting& setting, std::uint32_t raw) {
  return static_cast<double>(raw) / wordsPerUnit(setting);
}

// The step in the typed unit: 2 for even-only rows, 0.01 for a gear ratio, 0.1 for a capacity;
// rows without a number get 0.
double stepInUnit(const Setting& setting) {
  switch (setting.kind) {
    case ValueKind::Integer:
      return setting.evenOnly ? 2 : 1;
    case ValueKind::Decimal:
      return 1.0 / wordsPerUnit(setting);
    case ValueKind::Choice:
    case ValueKind::OnOff:
    case ValueKind::Opaque:
      break;
  }
  return 0;
}

SettingDescription describeSetting(const Setting& setting, const params::EscParameterBlock& block,
                                   params::EscType type) {
  SettingDescription description;
  description.setting = &setting;
  description.limits = effectiveLimits(setting, block, type);
  description.served = description.limits.served;
  description.allowedByForm = allowedByForm(setting, block);
  description.range = rangeText(setting, block, type);
  return description;
}

SetResult setFromText(const Setting& setting, std::u16string_view text,
                      params::EscParameterBlock& block, params::EscType type, TextRules rules) {
  SetResult result;
  const Limits limits = effectiveLimits(setting, block, type);
  // The range text is filled before any check, so every outcome, refusals included, can show what
  // would be accepted.
  result.range = rangeText(setting, block, type);
  // Checks run read-only, then family, then form: an opaque row always answers ReadOnly, and a
  // warning row on a non-TALON ESC answers NotServed before NotInForm.
  if (setting.readOnly) {
    result.outcome = SetOutcome::ReadOnly;
    return result;
  }
  if (!limits.served) {
    result.outcome = SetOutcome::NotServed;
    return result;
  }
  if (!allowedByForm(setting, block)) {
    result.outcome = SetOutcome::NotInForm;
    return result;
  }

  switch (setting.kind) {
    case ValueKind::Choice:
    case ValueKind::OnOff: {
      const auto index = choiceIndex(setting, text);
      if (!index) {
        result.outcome = SetOutcome::NotAValue;
        return result;
      }
      storeRaw(setting, static_cast<std::uint32_t>(*index), block, type);
      break;
    }
    case ValueKind::Integer: {
      const ParsedInteger parsed = rules == TextRules::Strict
                                       ? parseStrictInteger(text, setting.unit)
                                       : parseUnitInteger(text, setting.unit);
      if (!parsed.valid) {
        result.outcome = SetOutcome::NotAValue;
        return result;
      }
      // The range test comes before the even test, so 33 for the pole count is OutOfRange and 7 is
      // NotEven.
      if (parsed.value < limits.min || parsed.value > limits.max) {
        result.outcome = SetOutcome::OutOfRange;
        return result;
      }
      if (setting.evenOnly && parsed.value % 2 != 0) {
        result.outcome = SetOutcome::NotEven;
        return result;
      }
      storeWord(setting, static_cast<std::uint16_t>(parsed.value), block, type);
      break;
    }
    case ValueKind::Decimal: {
      const ParsedDecimal parsed = rules == TextRules::Strict
                                       ? parseStrictDecimal(text, shownUnit(setting))
                                       : parseUnitDecimal(text, unitMark(setting.decimal));
      if (!parsed.valid) {
        result.outcome = SetOutcome::NotAValue;
        return result;
      }
      // The typed decimal itself, never a binary approximation of it: '2.3' is 23 tenths, and
      // digits below the step are dropped ('2.35' is 23), as the field's truncation intends.
      const DecimalSteps steps = decimalSteps(parsed, decimalPlaces(setting.decimal));
      // Both sides are compared in steps: for capacity 0..100 Ah, "12.5" is 125 tenths, which lies
      // within 0..1000.
      if (!stepsWithin(steps, stepsOf(setting.decimal, limits.min),
                       stepsOf(setting.decimal, limits.max))) {
        result.outcome = SetOutcome::OutOfRange;
        return result;
      }
      storeWord(setting, static_cast<std::uint16_t>(steps.steps), block, type);
      break;
    }
    case ValueKind::Opaque:
      result.outcome = SetOutcome::ReadOnly;
      return result;
  }
  result.outcome = SetOutcome::Stored;
  return result;
}

// Judges a word already in the block; it is widened to 64 bits, so a raw word above INT32_MAX
// compares as a large positive number. An unserved row has 0..0 limits, so callers test servedBy
// first, as outOfRangeSettings does.
bool rawWithinRange(const Setting& setting, std::uint32_t raw,
                    const params::EscParameterBlock& block, params::EscType type) {
  const Limits limits = effectiveLimits(setting, block, type);
  const auto value = static_cast<std::int64_t>(raw);
  switch (setting.kind) {
    case ValueKind::Integer:
      return value >= limits.min && value <= limits.max && (!setting.evenOnly || value % 2 == 0);
    case ValueKind::Decimal:
      return value >= stepsOf(setting.decimal, limits.min) &&
             value <= stepsOf(setting.decimal, limits.max);
    case ValueKind::Choice:
    case ValueKind::OnOff:
    case ValueKind::Opaque:
      break;
  }
  // Choices, on/off bits and opaque words have no range and always pass.
  return true;
}

// Stores an already decoded raw value with no range, read-only or form check; only a family that
// does not serve the row is refused.
void storeRaw(const Setting& setting, std::uint32_t raw, params::EscParameterBlock& block,
              params::EscType type) {
  if (!servedBy(setting, type))
    return;
  const std::uint32_t flags = block.get(params::field::flags);
  switch (setting.kind) {
    case ValueKind::Choice:
      // An index past the list leaves the flags as they are.
      if (raw < setting.choices.size())
        block.set(params::field::flags, setting.codec.encode(flags, static_cast<int>(raw)));
      return;
    case ValueKind::OnOff:
      block.set(params::field::flags, params::flagbits::withBit(flags, setting.mask, raw != 0));
      return;
    case ValueKind::Integer:
    case ValueKind::Decimal:
      storeWord(setting, static_cast<std::uint16_t>(raw), block, type);
      return;
    case ValueKind::Opaque:
      return;
  }
}

}  // namespace trimwerk::settings
