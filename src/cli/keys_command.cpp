// keys: what every key of the settings table takes, per family, without an adapter. Everything
// it prints is read from the settings table's rows; nothing here knows a range of its own.
#include <charconv>

#include "cli/command_run.h"
#include "cli/command_table.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/settings_report.h"
#include "res/text_id.h"
#include "settings/number_text.h"

namespace trimwerk::cli {
namespace {

// The size number is 12 bits of the ESC's type code.
constexpr std::uint32_t kLargestSize = 4095;

// The size number as typed: decimal digits only, 1..4095.
std::optional<std::uint16_t> sizeNumber(const std::string& text) {
  // from_chars takes no sign and stops at the first non-digit, so the stop != end test refuses
  // "12a", and the leading-zero test refuses "0" and "012". A value past 32 bits shows as an
  // error. "4096" parses but is over kLargestSize, while "4095" comes back as 4095. The empty test
  // comes first, so front() is never read on an empty text.
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '0' || error != std::errc() || stop != end || value == 0 ||
      value > kLargestSize)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// A block of the extended form, so that every setting the family has is listed (the warning
// limits say that they need this form).
params::EscParameterBlock extendedBlock() {
  // Only the length field is set and every other field keeps its default, so ranges computed from
  // this block rest on the table and the family, not on any ESC's values.
  params::EscParameterBlock block;
  block.set(params::field::blockLength, static_cast<std::uint16_t>(params::kExtendedBlockLength));
  return block;
}

// A zero step gives an empty Step cell. Steps of one or more print as whole numbers, and smaller
// ones with two decimals when 100 words make a unit, otherwise with one: 0.25 at 100 words per
// unit prints as 0.25.
std::string stepText(const settings::Setting& setting) {
  const double step = settings::stepInUnit(setting);
  if (step == 0)
    return "";
  if (step >= 1)
    return settings::decimalText(static_cast<std::uint32_t>(step));
  return utf8(settings::formatFixed(step, settings::wordsPerUnit(setting) == 100 ? 2 : 1));
}

// json goes into the --json document and range into the text table. keyReport rewrites range after
// json's range is set, so the table cell can carry read-only or extended-form wording that the
// JSON does not.
struct KeyReport {
  Json json;
  std::string range;  // the Allowed column
};

// The cut-off's ranges, one per choice of the setting that picks its word.
void putRangesByChoice(KeyReport& report, const settings::Setting& setting,
                       const settings::Setting& chooser, params::EscType type) {
  // Each choice index is encoded into the flags of a fresh extended block, so effectiveLimits and
  // rangeText see the cut-off as that choice selects it. Without an encode function, every choice
  // sees the same default flags.
  Json ranges = Json::array();
  report.range.clear();
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < chooser.choices.size(); ++i) {
    params::EscParameterBlock block = extendedBlock();
    if (chooser.codec.encode)
      block.set(params::field::flags, chooser.codec.encode(0, static_cast<int>(i)));
    const settings::Limits limits = settings::effectiveLimits(setting, block, type);
    const std::string range = utf8(settings::rangeText(setting, block, type));
    ranges.push_back(Json{{"choice", std::string(chooser.choices[i].key)},
                          {"min", limits.min},
                          {"max", limits.max},
                          {"range", range}});
    // The first choice seeds lowest and highest, so the starting zeros never widen the span:
    // choices giving 10..100 and 50..200 give min 10 and max 200. With no choices, min and max
    // stay 0 and the range is empty.
    lowest = i == 0 ? limits.min : std::min(lowest, limits.min);
    highest = i == 0 ? limits.max : std::max(highest, limits.max);
    if (!report.range.empty())
      report.range += "; ";
    report.range += std::string(chooser.choices[i].key) + " " + range;
  }
  report.json["min"] = lowest;
  report.json["max"] = highest;
  report.json["range"] = report.range;
  report.json["chosenBy"] = std::string(chooser.key);
  report.json["ranges"] = ranges;
}

KeyReport keyReport(const CommandRun& run, const settings::Setting& setting, params::EscType type,
                    bool sizeKnown) {
  const params::EscParameterBlock block = extendedBlock();
  KeyReport report;
  report.range = utf8(settings::rangeText(setting, block, type));
  report.json = Json{{"key", std::string(setting.key)},
                     {"label", utf8(settings::textOf(setting.label, run.lookup()))},
                     {"kind", kindName(setting.kind)},
                     {"unit", utf8(settings::shownUnit(setting))},
                     {"range", report.range},
                     {"readOnly", setting.readOnly},
                     {"needsExtendedForm", setting.needsExtendedForm}};
  putMeaning(report.json, setting, settings::effectiveLimits(setting, block, type));
  // putMeaning may already have set max from a type of size 0. Without a typed size, max is
  // removed and the range is written in terms of N: a minimum of 100 gives "100..2×N" followed by
  // the unit.
  if (setting.maxIsTwiceSize) {
    report.json["maxIsTwiceSize"] = true;
    if (!sizeKnown) {
      // The bound is the ESC's own: without its size there is no number to give.
      report.json.erase("max");
      report.range = settings::decimalText(settings::limitsFor(setting, type).min) + "..2\u00d7N " +
                     utf8(setting.unit);
      report.json["range"] = report.range;
    }
  }
  // A chooser key that findSetting does not find leaves the single range computed from the plain
  // block.
  if (!setting.wordChosenBy.empty()) {
    if (const settings::Setting* chooser = settings::findSetting(setting.wordChosenBy))
      putRangesByChoice(report, setting, *chooser, type);
  }
  // These branches change only the table cell. An opaque read-only key shows just the read-only
  // text. An extended-form key has its range so far, per-choice ranges included, wrapped in the
  // long-block text. Other read-only keys get the note appended.
  if (setting.readOnly && setting.kind == settings::ValueKind::Opaque)
    report.range = utf8(run.strings.load(res::TextId::CliKeyReadOnly));
  else if (setting.needsExtendedForm)
    report.range = utf8(run.text(res::TextId::KeyOnlyInLongBlock,
                                 {std::u16string_view(link::utf16FromUtf8(report.range))}));
  else if (setting.readOnly)
    report.range += " (" + utf8(run.strings.load(res::TextId::CliKeyReadOnly)) + ")";
  return report;
}

// The keys of one family: those it serves, and the opaque words every block carries.
std::vector<const settings::Setting*> keysOf(params::EscType type) {
  // Opaque rows are taken whatever servedBy says, so they appear in every family's list.
  std::vector<const settings::Setting*> rows;
  for (const settings::Setting& setting : settings::allSettings()) {
    if (settings::servedBy(setting, type) || setting.kind == settings::ValueKind::Opaque)
      rows.push_back(&setting);
  }
  return rows;
}

}  // namespace

int runKeys(CommandRun& run) {
  std::optional<std::uint16_t> size;
  // A typed size that is not a size number ends the run as a usage error before any family is
  // listed. Without --size, size 0 goes into each EscType and sizeKnown is false.
  if (run.request.size) {
    size = sizeNumber(*run.request.size);
    if (!size) {
      const std::u16string typed = link::utf16FromUtf8(*run.request.size);
      run.tellError(res::TextId::SizeNotSizeNumber, {std::u16string_view(typed)});
      return kExitUsage;
    }
  }
  Json families = Json::array();
  bool first = true;
  for (const FamilyName& family : familyNames()) {
    // A --family that matches no name lists nothing and still exits done with an empty families
    // array.
    if (run.request.family && *run.request.family != family.name)
      continue;
    const params::EscType type{family.code, size.value_or(0)};
    Json keys = Json::array();
    std::vector<std::vector<std::string>> table;
    // The header row is part of the table, so printColumns also sizes each column to fit its
    // heading.
    table.push_back({utf8(run.strings.load(res::TextId::KeyColumn)),
                     utf8(run.strings.load(res::TextId::SettingColumn)),
                     utf8(run.strings.load(res::TextId::CliKeyKind)),
                     utf8(run.strings.load(res::TextId::AllowedColumn)),
                     utf8(run.strings.load(res::TextId::CliKeyStep))});
    for (const settings::Setting* setting : keysOf(type)) {
      KeyReport report = keyReport(run, *setting, type, size.has_value());
      // The label cell is read back from the JSON before that JSON is moved into keys.
      table.push_back({std::string(setting->key), report.json["label"].get<std::string>(),
                       kindName(setting->kind), report.range, stepText(*setting)});
      keys.push_back(std::move(report.json));
    }
    families.push_back(Json{{"name", std::string(family.name)},
                            {"family", std::string(params::familyName(family.code))},
                            {"familyCode", family.code},
                            {"size", size ? Json(*size) : Json(nullptr)},
                            {"keys", std::move(keys)}});
    if (run.textOutput()) {
      if (!first)
        run.out << '\n';
      run.out << familyText(family.code) << '\n';
      printColumns(run.out, table);
    }
    first = false;
  }
  run.json["families"] = std::move(families);
  return kExitDone;
}

}  // namespace trimwerk::cli
