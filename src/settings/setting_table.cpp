/*
 * Builds the one constant table of settings rows at compile time and answers lookups on it. Small
 * constexpr builders fill a Setting for each kind (on/off bit, choice, integer word, decimal word,
 * opaque word), and wrappers add extra rules such as the extended-form need or even-only values.
 * The finished table is copied once more so the catch-all flag row gets every flags bit no named
 * row claims. The query functions pick a family's limits from a row and tell whether a family or a
 * block's form can hold it.
 */
#include "settings/setting_table.h"

#include <algorithm>
#include <array>

#include "params/flags.h"
#include "res/text_id.h"
#include "settings/number_text.h"
#include "settings/setting_texts.h"

namespace trimwerk::settings {
namespace {

// Served, but with an empty range: choice and on/off rows read only `served`, never the bounds.
constexpr Limits kServed{true, 0, 0};

// kSettings finds this row by key to overwrite its mask, so the row must keep exactly this key.
constexpr std::string_view kOtherFlagsKey = "other-flags";

// Each builder gives the families in the order orca, talon, vestaZev; a family left as {} is not
// served, so limitsFor reports served false for it.
constexpr FamilyLimits everyFamily(std::int32_t min, std::int32_t max) {
  return {{true, min, max}, {true, min, max}, {true, min, max}};
}
// ORCA allows less than the other two families.
constexpr FamilyLimits orcaApart(std::int32_t min, std::int32_t orcaMax, std::int32_t othersMax) {
  return {{true, min, orcaMax}, {true, min, othersMax}, {true, min, othersMax}};
}
constexpr FamilyLimits orcaOnly(std::int32_t min, std::int32_t max) {
  return {{true, min, max}, {}, {}};
}
constexpr FamilyLimits talonAndVesta(std::int32_t min, std::int32_t max) {
  return {{}, {true, min, max}, {true, min, max}};
}
constexpr FamilyLimits talonOnly(std::int32_t min, std::int32_t max) {
  return {{}, {true, min, max}, {}};
}
constexpr FamilyLimits kEveryFamily{kServed, kServed, kServed};
constexpr FamilyLimits kTalonAndVesta{{}, kServed, kServed};
// Unserved in every family: opaque rows use it, so servedBy is false for them, storeRaw skips them
// and rangeText gives no range.
constexpr FamilyLimits kNoFamily{};

// The array position is the index the battery codec reads and writes through static_cast, so the
// order must follow the numbering of flagbits::BatteryType; the same holds for every choice list.
constexpr std::array<Choice, 3> kBatteryChoices{{
    {"nimh", {{}, u"NiMh/NiCd"}},
    {"lipo", {{}, u"LiPo"}},
    {"lifepo", {{}, u"LiFePo"}},
}};
constexpr std::array<Choice, 3> kGovernorChoices{{
    {"off", {res::TextId::Off, {}}},
    {"governor", {{}, u"Governor"}},
    {"governor-store", {{}, u"Governor Store"}},
}};
constexpr std::array<Choice, 3> kBrakeChoices{{
    {"off", {res::TextId::Off, {}}},
    {"switching", {res::TextId::SwitchingBrake, {}}},
    {"proportional", {res::TextId::ProportionalBrake, {}}},
}};
constexpr std::array<Choice, 2> kTimingChoices{{
    {"auto", {res::TextId::AutoTiming, {}}},
    {"fix", {res::TextId::FixTiming, {}}},
}};
// An on/off setting reads as choice 0 (bit clear) or 1 (bit set).
constexpr std::array<Choice, 2> kOnOffChoices{{
    {"off", {res::TextId::Off, {}}},
    {"on", {res::TextId::On, {}}},
}};

// Decoding casts the flag helper's battery type to the choice index; encoding casts the index back
// for withBatteryType. storeRaw keeps indices past the list away from encode.
constexpr ChoiceCodec kBatteryCodec{
    [](std::uint32_t flags) { return static_cast<int>(params::flagbits::batteryType(flags)); },
    [](std::uint32_t flags, int index) {
      return params::flagbits::withBatteryType(flags,
                                               static_cast<params::flagbits::BatteryType>(index));
    }};
constexpr ChoiceCodec kGovernorCodec{
    [](std::uint32_t flags) { return static_cast<int>(params::flagbits::governorType(flags)); },
    [](std::uint32_t flags, int index) {
      return params::flagbits::withGovernorType(flags,
                                                static_cast<params::flagbits::GovernorType>(index));
    }};
constexpr ChoiceCodec kBrakeCodec{
    [](std::uint32_t flags) { return static_cast<int>(params::flagbits::brakeType(flags)); },
    [](std::uint32_t flags, int index) {
      return params::flagbits::withBrakeType(flags,
                                             static_cast<params::flagbits::BrakeType>(index));
    }};
// Bit 9 set is auto timing (choice 0), clear is fixed timing (choice 1).
constexpr ChoiceCodec kTimingCodec{
    [](std::uint32_t flags) {
      return params::flagbits::isSet(flags, params::flagbits::kAutoTiming) ? 0 : 1;
    },
    [](std::uint32_t flags, int index) {
      return params::flagbits::withBit(flags, params::flagbits::kAutoTiming, index == 0);
    }};

// An on/off row lives in the flags word with `mask` as its single bit, reads as choice 0 or 1, and
// is read-only when `readOnly` is set, as forward-reverse and soft-start are.
constexpr Setting onOff(std::string_view key, Text label, std::uint32_t bit, FamilyLimits families,
                        bool readOnly = false) {
  Setting row{};
  row.key = key;
  row.label = label;
  row.kind = ValueKind::OnOff;
  row.place = Place::FlagBits;
  row.offset = params::field::flags.offset;
  row.mask = bit;
  row.limits = families;
  row.choices = kOnOffChoices;
  row.readOnly = readOnly;
  return row;
}

// Every choice row is served in all three families; `mask` names the bits it spans, and the codec
// maps them to an index.
constexpr Setting choice(std::string_view key, Text label, std::uint32_t mask,
                         std::span<const Choice> choices, ChoiceCodec codec) {
  Setting row{};
  row.key = key;
  row.label = label;
  row.kind = ValueKind::Choice;
  row.place = Place::FlagBits;
  row.offset = params::field::flags.offset;
  row.mask = mask;
  row.limits = kEveryFamily;
  row.choices = choices;
  row.codec = codec;
  return row;
}

// Only the field's offset is kept, so the row reads and writes a 16-bit word there; the unit is
// typed behind the number and shown behind it.
constexpr Setting integer(std::string_view key, Text label, params::U16Field word,
                          std::u16string_view unit, FamilyLimits limits) {
  Setting row{};
  row.key = key;
  row.label = label;
  row.kind = ValueKind::Integer;
  row.place = Place::Word16;
  row.offset = word.offset;
  row.unit = unit;
  row.limits = limits;
  return row;
}

// Like integer(), but the word counts tenths or hundredths as `form` says, while the limits stay
// in whole units: capacity 0..100 means 0..1000 tenths.
constexpr Setting decimal(std::string_view key, Text label, params::U16Field word, DecimalForm form,
                          FamilyLimits limits) {
  Setting row{};
  row.key = key;
  row.label = label;
  row.kind = ValueKind::Decimal;
  row.place = Place::Word16;
  row.offset = word.offset;
  row.decimal = form;
  row.limits = limits;
  return row;
}

// Takes the row by value so it can wrap any builder's result; setFromText then answers NotInForm,
// and outOfRangeSettings skips the row, when the block lacks the extended form.
constexpr Setting warning(Setting row) {
  row.needsExtendedForm = true;
  return row;
}

// The label of an opaque word is its key: the program knows no meaning for it.
constexpr Setting opaqueWord(std::string_view key, std::u16string_view label, std::size_t offset,
                             Place place = Place::Word16) {
  // Read-only and served by no family, so the row is shown but never set or range-checked; a
  // 32-bit place makes valueText show eight hex digits instead of four.
  Setting row{};
  row.key = key;
  row.label = Text{{}, label};
  row.kind = ValueKind::Opaque;
  row.place = place;
  row.offset = offset;
  row.limits = kNoFamily;
  row.readOnly = true;
  return row;
}

// The bounds stay as given; only even values inside them pass setFromText and rawWithinRange, and
// rangeText lists the range as the first two values and the maximum.
constexpr Setting withEvenOnly(Setting row) {
  row.evenOnly = true;
  return row;
}

// Rows the window shows come first, then hidden and opaque ones; immediately invoked lambdas build
// the rows that need a field no builder sets.
constexpr std::array kRows{
    // General
    integer("bec-voltage", {res::TextId::BecVoltage, {}}, params::field::becVoltage, kMilliVolt,
            everyFamily(5000, 8000)),
    onOff("reverse-rotation", {res::TextId::ReverseRotation, {}},
          params::flagbits::kReverseRotation, kEveryFamily),
    onOff("forward-reverse", {res::TextId::ForwardReverse, {}}, params::flagbits::kForwardReverse,
          kTalonAndVesta, true),
    // Battery
    choice("battery-type", {res::TextId::BatteryType, {}}, params::flagbits::kBatteryBits,
           kBatteryChoices, kBatteryCodec),
    [] {
      // The range follows the battery type.
      Setting row = integer("cutoff-voltage", {res::TextId::CutoffVoltagePerCell, {}},
                            params::field::cutoffNiMh, kMilliVolt, kEveryFamily);
      // The limits given above are only a placeholder: effectiveLimits swaps in the battery type's
      // cut-off range, and wordOffset reads the battery bits to pick the word, so reads and writes
      // do not use the cutoffNiMh offset given here.
      row.place = Place::CutoffByBattery;
      row.wordChosenBy = "battery-type";
      return row;
    }(),
    onOff("under-voltage-behaviour", {res::TextId::UnderVoltageBehaviour, {}},
          params::flagbits::kUnderVoltage, kEveryFamily),
    decimal("capacity-limit", {res::TextId::CapacityLimit, {}}, params::field::capacityLimit,
            DecimalForm::Capacity, talonAndVesta(0, 100)),
    // Governor
    choice("governor", {res::TextId::GovernorType, {}}, params::flagbits::kGovernorBits,
           kGovernorChoices, kGovernorCodec),
    integer("spool-up-time", {res::TextId::SpoolUpTime, {}}, params::field::spoolUpTime,
            kMilliSecond, orcaApart(4000, 25000, 60000)),
    integer("p-part", {res::TextId::PPart, {}}, params::field::pPart, {}, everyFamily(0, 10)),
    [] {
      Setting row =
          integer("i-part", {{}, kIPartLabel}, params::field::iPartRiComp, {}, orcaOnly(0, 10));
      row.setsCapacityTimesTen = true;
      return row;
    }(),
    integer("ri-comp", {{}, kRiCompLabel}, params::field::iPartRiComp, kMilliOhm,
            talonAndVesta(0, 1000)),
    // Motor
    choice("brake", {res::TextId::BrakeType, {}}, params::flagbits::kBrakeBits, kBrakeChoices,
           kBrakeCodec),
    withEvenOnly(integer("pole-count", {res::TextId::PoleCount, {}}, params::field::poleCount, {},
                         talonAndVesta(2, 32))),
    decimal("gear-ratio", {res::TextId::GearRatio, {}}, params::field::gearRatio,
            DecimalForm::GearRatio, talonAndVesta(0, 655)),
    choice("timing", {res::TextId::Timing, {}}, params::flagbits::kAutoTiming, kTimingChoices,
           kTimingCodec),
    integer("fix-timing", {res::TextId::FixTiming, {}}, params::field::fixTiming, kDegree,
            everyFamily(0, 30)),
    onOff("soft-start", {res::TextId::SoftStart, {}}, params::flagbits::kSoftStart, kTalonAndVesta,
          true),
    integer("slew-rate-pos", {{}, kSlewRatePosLabel}, params::field::slewRatePos, kMilliSecond,
            orcaApart(100, 2000, 60000)),
    integer("slew-rate-neg", {{}, kSlewRateNegLabel}, params::field::slewRateNeg, kMilliSecond,
            orcaApart(100, 2000, 60000)),
    // Warnings: TALON, and only in the 92-byte form
    warning(integer("pack-cutoff", {res::TextId::BatteryCutoff, {}}, params::field::packCutoff,
                    kMilliVolt, talonOnly(10000, 63000))),
    warning(decimal("capacity-warning", {res::TextId::CapacityWarning, {}},
                    params::field::capacityWarning, DecimalForm::Capacity, talonOnly(0, 100))),
    [] {
      // The 0..0 upper bound is a placeholder that limitsFor replaces by twice the ESC's size
      // number.
      Setting row = warning(integer("max-motor-current", {res::TextId::MaxMotorCurrent, {}},
                                    params::field::maxMotorCurrent, kAmpere, talonOnly(0, 0)));
      row.maxIsTwiceSize = true;
      return row;
    }(),
    warning(integer("max-bec-current", {res::TextId::MaxBecCurrent, {}},
                    params::field::maxBecCurrent, kMilliAmpere, talonOnly(0, 30000))),
    warning(integer("max-fet-temp", {res::TextId::MaxFetTemperature, {}}, params::field::maxFetTemp,
                    kDegreeCelsius, talonOnly(0, 100))),
    warning(integer("max-bec-temp", {res::TextId::MaxBecTemperature, {}}, params::field::maxBecTemp,
                    kDegreeCelsius, talonOnly(0, 100))),
    // Words the program carries without knowing their meaning.
    [] {
      // Built with an empty literal and then given a translated label, unlike the other opaque
      // words, which show their key.
      Setting row = opaqueWord("block-version", {}, params::field::blockVersion.offset);
      row.label = Text{res::TextId::BlockVersion, {}};
      return row;
    }(),
    [] {
      // Its mask is every bit the named settings leave (see below).
      Setting row = opaqueWord(kOtherFlagsKey, {}, params::field::flags.offset, Place::FlagBits);
      // The mask, left 0 here, is filled in by kSettings; rawValue returns the flags under that
      // mask, and valueText shows them in eight hex digits.
      row.label = Text{res::TextId::OtherOptionBits, {}};
      return row;
    }(),
    // The two cut-off words the battery type does not choose.
    opaqueWord("cutoff-nimh", u"cutoff-nimh", params::field::cutoffNiMh.offset),
    opaqueWord("cutoff-lipo", u"cutoff-lipo", params::field::cutoffLiPo.offset),
    opaqueWord("cutoff-lifepo", u"cutoff-lifepo", params::field::cutoffLiFePo.offset),
    opaqueWord("word-14", u"word-14", 14),
    opaqueWord("word-18", u"word-18", 18),
    opaqueWord("word-22", u"word-22", 22),
    opaqueWord("word-24", u"word-24", 24),
    opaqueWord("word-26", u"word-26", 26),
    opaqueWord("word-28", u"word-28", 28),
    opaqueWord("word-30", u"word-30", 30),
    opaqueWord("word-32", u"word-32", 32),
    opaqueWord("word-46", u"word-46", 46),
    opaqueWord("word-48", u"word-48", 48, Place::Word32),
    opaqueWord("word-52", u"word-52", 52),
    opaqueWord("word-54", u"word-54", 54),
    opaqueWord("word-56", u"word-56", 56),
    opaqueWord("word-58", u"word-58", 58),
    opaqueWord("word-60", u"word-60", 60),
    opaqueWord("word-62", u"word-62", 62),
    opaqueWord("word-64", u"word-64", 64),
    opaqueWord("word-66", u"word-66", 66),
    opaqueWord("word-68", u"word-68", 68, Place::Word32),
};

// The rows with the "other-flags" row carrying every bit of `flags` that no named setting shows
// (4, 11, 12 and 15..31 today), so that a new named bit leaves it by itself.
constexpr auto kSettings = [] {
  // Works on a copy because kRows is const; the lambda runs at compile time, so kSettings is fixed
  // before any call.
  auto rows = kRows;
  std::uint32_t named = 0;
  for (const Setting& row : rows) {
    if (row.place == Place::FlagBits && row.key != kOtherFlagsKey)
      named |= row.mask;
  }
  for (Setting& row : rows) {
    // Complementing gives the catch-all exactly the flag bits no named row claims, so the two
    // never overlap.
    if (row.key == kOtherFlagsKey)
      row.mask = ~named;
  }
  return rows;
}();

}  // namespace

std::span<const Setting> allSettings() {
  return kSettings;
}

// A linear search over all rows, opaque ones included; keys compare exactly, case included, and
// the first matching row wins.
const Setting* findSetting(std::string_view key) {
  const auto it = std::find_if(kSettings.begin(), kSettings.end(),
                               [key](const Setting& row) { return row.key == key; });
  return it == kSettings.end() ? nullptr : &*it;
}

// In this table only the cut-off row names another row, so only the battery-type row gets true.
bool choosesAnotherSettingsWord(const Setting& setting) {
  return std::any_of(kSettings.begin(), kSettings.end(),
                     [&setting](const Setting& row) { return row.wordChosenBy == setting.key; });
}

Limits limitsFor(const Setting& setting, params::EscType type) {
  Limits limits;
  if (type.isOrca())
    limits = setting.limits.orca;
  else if (type.isTalon())
    limits = setting.limits.talon;
  else if (type.isVestaZev())
    limits = setting.limits.vestaZev;
  // Applied only to served rows, after the family's limits are chosen: a type of size 40 gives
  // max-motor-current the range 0..80 A.
  if (limits.served && setting.maxIsTwiceSize)
    limits.max = 2 * static_cast<std::int32_t>(type.size);  // bounded by the current rating
  return limits;
}

bool servedBy(const Setting& setting, params::EscType type) {
  return limitsFor(setting, type).served;
}

bool allowedByForm(const Setting& setting, const params::EscParameterBlock& block) {
  return !setting.needsExtendedForm || block.isExtendedForm();
}

}  // namespace trimwerk::settings
