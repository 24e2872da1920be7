/*
 * Decides, for each edit field, which 16-bit block word it edits, how that word is typed and
 * shown, and the inclusive range the connected family allows. servedFieldRule joins two tables:
 * kDisplays gives the family-independent word and format, and servedRange gives the bounds. Fields
 * 1011 and 1017 are resolved before both tables because their word or unit depends on the battery
 * bits or the family. Whether a field serves is recomputed on each call from the type code and the
 * block's current form, so a rule fetched before the block changed form may no longer apply.
 */
#include "ui/field_rules.h"

#include <algorithm>
#include <array>

#include "link/adapter_session.h"
#include "params/flags.h"
#include "ui/display_format.h"
#include "ui/families.h"

namespace trimwerk::ui {
namespace {

struct DisplayRow {
  int controlId;
  FieldDisplay display;
};

// Fields 1011, 1017 and 1019 have no row here. Their word or procedure varies, so
// familyIndependentDisplay returns nullopt for them, and servedFieldRule handles 1011 and 1017
// itself.
constexpr std::array<DisplayRow, 14> kDisplays{{
    {1006, {field::becVoltage, FieldFormat::Integer, kMilliVolt}},
    {1013, {field::capacityLimit, FieldFormat::Capacity, {}}},
    {1015, {field::spoolUpTime, FieldFormat::Integer, kMilliSecond}},
    {1016, {field::pPart, FieldFormat::Integer, {}}},
    {1021, {field::gearRatio, FieldFormat::GearRatio, {}}},
    {1024, {field::fixTiming, FieldFormat::Integer, kDegree}},
    {1026, {field::slewRatePos, FieldFormat::Integer, kMilliSecond}},
    {1027, {field::slewRateNeg, FieldFormat::Integer, kMilliSecond}},
    {1028, {field::packCutoff, FieldFormat::Integer, kMilliVolt}},
    {1029, {field::capacityWarning, FieldFormat::Capacity, {}}},
    {1030, {field::maxMotorCurrent, FieldFormat::Integer, kAmpere}},
    {1031, {field::maxBecCurrent, FieldFormat::Integer, kMilliAmpere}},
    {1032, {field::maxFetTemp, FieldFormat::Integer, kDegreeCelsius}},
    {1033, {field::maxBecTemp, FieldFormat::Integer, kDegreeCelsius}},
}};

struct Range {
  std::int32_t min;
  std::int32_t max;
};

// Limits that differ between ORCA and the two other families.
constexpr std::int32_t kOrcaSpoolUpMax = 25000;
constexpr std::int32_t kOrcaSlewRateMax = 2000;
constexpr std::int32_t kTalonVestaTimeMax = 60000;

// Filled once per servedFieldRule call. warningLimits is true only for TALON with a 92-byte block,
// so VESTA Zev never gets the six warning limits.
struct Served {
  bool orca;
  bool talonOrVesta;
  bool warningLimits;
  bool any() const { return orca || talonOrVesta; }
};

// The range of a field with a family-independent display, or nullopt when it does not serve.
std::optional<Range> servedRange(int controlId, const Served& served, std::uint16_t size) {
  // The first switch covers fields that every known family has, with per-family limits. Any
  // control not listed here falls through to the warning limits.
  switch (controlId) {
    case 1006:
      return served.any() ? std::optional<Range>({5000, 8000}) : std::nullopt;
    case 1013:
      return served.talonOrVesta ? std::optional<Range>({0, 100}) : std::nullopt;
    case 1015:
      if (!served.any())
        return std::nullopt;
      // ORCA accepts 4000..25000 ms of spool-up; TALON and VESTA Zev accept 4000..60000.
      return Range{4000, served.orca ? kOrcaSpoolUpMax : kTalonVestaTimeMax};
    case 1016:
      return served.any() ? std::optional<Range>({0, 10}) : std::nullopt;
    case 1021:
      return served.talonOrVesta ? std::optional<Range>({0, 655}) : std::nullopt;
    case 1024:
      return served.any() ? std::optional<Range>({0, 30}) : std::nullopt;
    case 1026:
    case 1027:
      if (!served.any())
        return std::nullopt;
      return Range{100, served.orca ? kOrcaSlewRateMax : kTalonVestaTimeMax};
    default:
      break;
  }
  if (!served.warningLimits)
    return std::nullopt;
  switch (controlId) {
    case 1028:
      return Range{10000, 63000};
    case 1029:
      return Range{0, 100};
    case 1030:
      // Bounded by the ESC's current rating.
      return Range{0, 2 * static_cast<std::int32_t>(size)};
    case 1031:
      return Range{0, 30000};
    case 1032:
    case 1033:
      return Range{0, 100};
    default:
      return std::nullopt;
  }
}

// The cut-off word and its range follow the battery type bits; the value 3, which only an ESC can
// hold, counts as LiPo.
FieldRule cutoffRule(std::uint32_t flags) {
  // flagbits::cutoffFieldFor chooses the block word from the same flags, so both the word and the
  // range move when the battery type changes.
  const FieldDisplay display{flagbits::cutoffFieldFor(flags), FieldFormat::Integer, kMilliVolt};
  switch (flagbits::batteryType(flags)) {
    case flagbits::BatteryType::NiMh:
      return {display, 700, 1200};
    case flagbits::BatteryType::LiFePo:
      return {display, 1800, 2600};
    case flagbits::BatteryType::LiPo:
      break;
  }
  return {display, 2700, 3500};
}

}  // namespace

bool isWarningLimitField(int controlId) {
  return controlId >= 1028 && controlId <= 1033;
}

std::optional<FieldDisplay> familyIndependentDisplay(int controlId) {
  const auto it =
      std::find_if(kDisplays.begin(), kDisplays.end(),
                   [controlId](const DisplayRow& row) { return row.controlId == controlId; });
  if (it == kDisplays.end())
    return std::nullopt;
  return it->display;
}

std::optional<FieldRule> servedFieldRule(int controlId, std::uint32_t escTypeCode,
                                         const EscParameterBlock& block) {
  Served served{};
  served.orca = isOrca(escTypeCode);
  served.talonOrVesta = isTalonOrVesta(escTypeCode);
  // The warning limits occupy bytes 76..87, which only the 92-byte form holds; in the 80-byte form
  // a typed value would overwrite the checksum or never reach the ESC.
  served.warningLimits = isTalon(escTypeCode) && block.isExtendedForm();

  // The cut-off field serves every known family, but its rule comes from the block's current
  // flags, not from kDisplays.
  if (controlId == 1011) {
    if (!served.any())
      return std::nullopt;
    return cutoffRule(block.get(field::flags));
  }
  if (controlId == 1017) {
    // ORCA: the governor's I part; the others: internal-resistance compensation in mOhm.
    if (served.orca)
      return FieldRule{{field::iPartRiComp, FieldFormat::Integer, {}}, 0, 10};
    if (served.talonOrVesta)
      return FieldRule{{field::iPartRiComp, FieldFormat::Integer, kMilliOhm}, 0, 1000};
    return std::nullopt;
  }

  // Any other id needs both a table row and a served range; if either is missing, the field stores
  // nothing.
  const auto display = familyIndependentDisplay(controlId);
  if (!display)
    return std::nullopt;
  const auto range = servedRange(controlId, served, sizeNumber(escTypeCode));
  if (!range)
    return std::nullopt;
  return FieldRule{*display, range->min, range->max};
}

std::u16string formatFieldWord(const FieldDisplay& display, std::uint16_t word) {
  switch (display.format) {
    case FieldFormat::Integer:
      return formatUnsigned(word, display.unit);
    case FieldFormat::Capacity:
      // The flag true asks for the off mark, so a capacity word of 0 reads "0.0Ah = Aus".
      return formatCapacity(word, true);
    case FieldFormat::GearRatio:
      return formatGearRatio(word);
  }
  return {};
}

}  // namespace trimwerk::ui
