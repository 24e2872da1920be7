/*
 * Turns adapter sessions, ESC records, settings blocks and block differences into members of the
 * --json document and into text tables. The JSON builders and the text printers read each setting
 * through the same helpers (rawValue, valueText, rangeText, effectiveLimits), so both outputs show
 * one reading of a block. shownSettings picks the rows a command lists, putMeaning adds bounds or
 * choice keys, and every table ends in printColumns, which lines columns up by display width.
 */
#include "cli/settings_report.h"

#include <algorithm>

#include "cli/console_text.h"
#include "cli/json_path.h"
#include "link/settings_snapshot.h"
#include "params/checksum.h"
#include "res/text_id.h"
#include "settings/number_text.h"
#include "ui/view_refresh.h"

namespace trimwerk::cli {
namespace {

// These are the names for the JSON group member; a value outside the four cases falls back to
// "opaque".
const char* groupName(settings::DifferenceGroup group) {
  switch (group) {
    case settings::DifferenceGroup::Form:
      return "form";
    case settings::DifferenceGroup::Setting:
      return "setting";
    case settings::DifferenceGroup::Opaque:
      return "opaque";
    case settings::DifferenceGroup::Checksum:
      return "checksum";
  }
  return "opaque";
}

// A number in the setting's unit: whole numbers as integers (6000, not 6000.0), decimals as
// decimals (3.5 for 3.50:1).
Json unitNumber(const settings::Setting& setting, std::uint32_t raw) {
  // Only at one word per unit is the raw word itself the value, sent as an integer; other scalings
  // go through valueInUnit.
  if (settings::wordsPerUnit(setting) == 1)
    return raw;
  return settings::valueInUnit(setting, raw);
}

}  // namespace

Json valueJson(const settings::Setting& setting, std::uint32_t raw) {
  switch (setting.kind) {
    // A raw value past the end of the choice table comes out as the bare number, so an unknown
    // word is still shown. For on-off, any nonzero word is true.
    case settings::ValueKind::Choice:
      if (raw < setting.choices.size())
        return std::string(setting.choices[raw].key);
      return raw;
    case settings::ValueKind::OnOff:
      return raw != 0;
    case settings::ValueKind::Integer:
    case settings::ValueKind::Decimal:
      return unitNumber(setting, raw);
    case settings::ValueKind::Opaque:
      break;
  }
  return raw;
}

namespace {

Json stepJson(const settings::Setting& setting) {
  // Unlike stepText, a zero step is not left out: it goes into the JSON as 0.
  const double step = settings::stepInUnit(setting);
  if (step >= 1)
    return static_cast<std::uint32_t>(step);
  return step;
}

}  // namespace

ChecksumState checksumState(const params::EscParameterBlock& block) {
  // stored is the value held in the block and computed is recomputed from it. blockJson reports
  // both, while info shows only the stored one with its validity.
  ChecksumState state;
  state.stored = params::storedChecksum(block);
  state.computed = computeChecksum(block);
  return state;
}

settings::EscRecord escRecordOf(const link::AdapterSession& session) {
  // Builds a snapshot from the session with an empty block and a default time point, and keeps
  // only its ESC record.
  return settingsSnapshot(session, params::EscParameterBlock{}, {}).esc;
}

settings::SettingsFile settingsFileOf(const link::ProgramState& state,
                                      std::chrono::system_clock::time_point now) {
  return settingsSnapshot(state.session, state.block, now);
}

std::string familyText(std::uint16_t family) {
  // A family code without a name comes out as "family" and the number, such as "family 7", so
  // escName never starts with an empty word.
  std::string name = std::string(params::familyName(family));
  if (name.empty())
    name = "family " + utf8(settings::formatUnsigned(family));
  return name;
}

std::string escName(params::EscType type) {
  return familyText(type.family) + " " + utf8(settings::formatUnsigned(type.size));
}

Json adapterJson(const link::AdapterSession& session) {
  // The path goes through putPath: an empty string stands for a session without a device path, and
  // a non-UTF-8 path also gets pathBytes.
  Json adapter{{"product", link::adapterProductName(session.productId)},
               {"productId", session.productId}};
  putPath(adapter, "path", session.devicePath.value_or(""));
  adapter.update(Json{{"mode", session.adapter.inBootloader() ? "bootloader" : "normal"},
                      {"version", utf8(ui::adapterVersionText(session.adapter.adapterVersion))},
                      {"versionWord", session.adapter.adapterVersion}});
  return adapter;
}

Json escJson(const settings::EscRecord& esc) {
  const params::EscType type = esc.type();
  // Unlike familyText, an unnamed family leaves family empty here; familyCode carries the number.
  return Json{{"family", std::string(params::familyName(type.family))},
              {"familyCode", type.family},
              {"size", type.size},
              {"typeCode", esc.escTypeCode},
              {"firmwareVersion", utf8(ui::escFirmwareVersionText(esc.escFirmwareVersion))},
              {"firmwareVersionWord", esc.escFirmwareVersion},
              {"bootloaderVersion", utf8(ui::versionText(esc.escBootloaderVersion))},
              {"bootloaderVersionWord", esc.escBootloaderVersion},
              {"descriptorRevision", esc.descriptorRevision}};
}

Json blockJson(const params::EscParameterBlock& block) {
  const ChecksumState checksum = checksumState(block);
  return Json{{"length", block.blockLength()},
              {"form", block.isExtendedForm() ? "extended" : "standard"},
              {"version", block.get(params::field::blockVersion)},
              {"checksum", Json{{"stored", checksum.stored},
                                {"computed", checksum.computed},
                                {"valid", checksum.valid()}}}};
}

std::vector<const settings::Setting*> shownSettings(const params::EscParameterBlock& block,
                                                    params::EscType type, bool all) {
  std::vector<const settings::Setting*> rows;
  for (const settings::Setting& setting : settings::allSettings()) {
    // Writable rows need the family to serve them and the block's form to allow them. Read-only
    // rows appear only with all set; among them, opaque ones appear even when the family or form
    // would leave them out.
    const bool ofThisEsc =
        settings::servedBy(setting, type) && settings::allowedByForm(setting, block);
    if (setting.readOnly ? all && (ofThisEsc || setting.kind == settings::ValueKind::Opaque)
                         : ofThisEsc)
      rows.push_back(&setting);
  }
  return rows;
}

const char* kindName(settings::ValueKind kind) {
  switch (kind) {
    case settings::ValueKind::Integer:
      return "integer";
    case settings::ValueKind::Decimal:
      return "decimal";
    case settings::ValueKind::Choice:
      return "choice";
    case settings::ValueKind::OnOff:
      return "on-off";
    case settings::ValueKind::Opaque:
      return "opaque";
  }
  return "opaque";
}

void putMeaning(Json& row, const settings::Setting& setting, const settings::Limits& limits) {
  if (setting.kind == settings::ValueKind::Integer ||
      setting.kind == settings::ValueKind::Decimal) {
    // min and max are added only when the limits mark the setting as served, while step goes into
    // every numeric row. keyReport may later erase max.
    if (limits.served) {
      row["min"] = limits.min;
      row["max"] = limits.max;
    }
    row["step"] = stepJson(setting);
  }
  if (setting.kind == settings::ValueKind::Choice || setting.kind == settings::ValueKind::OnOff) {
    Json choices = Json::array();
    for (const settings::Choice& choice : setting.choices)
      choices.push_back(std::string(choice.key));
    row["choices"] = choices;
  }
}

Json settingsJson(const std::vector<const settings::Setting*>& rows,
                  const params::EscParameterBlock& block, params::EscType type,
                  const settings::TextLookup& lookup) {
  Json list = Json::array();
  for (const settings::Setting* setting : rows) {
    // The raw word is read once and feeds value, raw and text. range and limits also take the
    // block, so ranges that depend on its flags follow this block.
    const std::uint32_t raw = settings::rawValue(*setting, block);
    Json row{{"key", std::string(setting->key)},
             {"label", utf8(settings::textOf(setting->label, lookup))},
             {"kind", kindName(setting->kind)},
             {"value", valueJson(*setting, raw)},
             {"raw", raw},
             {"text", utf8(settings::valueText(*setting, raw, lookup))},
             {"unit", utf8(settings::shownUnit(*setting))},
             {"range", utf8(settings::rangeText(*setting, block, type))},
             {"readOnly", setting->readOnly}};
    putMeaning(row, *setting, settings::effectiveLimits(*setting, block, type));
    list.push_back(row);
  }
  return list;
}

void printSettings(CommandRun& run, const std::vector<const settings::Setting*>& rows,
                   const params::EscParameterBlock& block, params::EscType type) {
  // Uses the same rows and helpers as settingsJson, with the localized headers as the first row.
  const settings::TextLookup lookup = run.lookup();
  std::vector<std::vector<std::string>> table;
  table.push_back({utf8(run.strings.load(res::TextId::KeyColumn)),
                   utf8(run.strings.load(res::TextId::SettingColumn)),
                   utf8(run.strings.load(res::TextId::ValueColumn)),
                   utf8(run.strings.load(res::TextId::AllowedColumn))});
  for (const settings::Setting* setting : rows) {
    const std::uint32_t raw = settings::rawValue(*setting, block);
    table.push_back({std::string(setting->key), utf8(settings::textOf(setting->label, lookup)),
                     utf8(settings::valueText(*setting, raw, lookup)),
                     utf8(settings::rangeText(*setting, block, type))});
  }
  printColumns(run.out, table);
}

Json differencesJson(const std::vector<settings::Difference>& differences) {
  Json list = Json::array();
  for (const settings::Difference& difference : differences) {
    list.push_back(Json{{"group", groupName(difference.group)},
                        {"key", std::string(difference.key)},
                        {"label", utf8(difference.label)},
                        {"before", utf8(difference.before)},
                        {"after", utf8(difference.after)}});
  }
  return list;
}

void printDifferences(CommandRun& run, const std::vector<settings::Difference>& differences,
                      const std::string& beforeHead, const std::string& afterHead) {
  std::vector<std::vector<std::string>> table;
  table.push_back({utf8(run.strings.load(res::TextId::KeyColumn)),
                   utf8(run.strings.load(res::TextId::SettingColumn)), beforeHead, afterHead});
  for (const settings::Difference& difference : differences) {
    table.push_back({std::string(difference.key), utf8(difference.label), utf8(difference.before),
                     utf8(difference.after)});
  }
  printColumns(run.out, table);
}

void printColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  // Each column's width is the widest display width over all rows, headers included. Rows may
  // differ in length, and widths grows to the longest.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], displayWidth(row[i]));
  }
  for (const auto& row : rows) {
    std::string line;
    // Every cell but the last is padded to its column's width plus two, and the last is written as
    // it is. Trailing spaces are then stripped. With widths 3 and 5, {"ab", "x"} becomes "ab   x".
    for (std::size_t i = 0; i < row.size(); ++i)
      line += i + 1 < row.size() ? padded(row[i], widths[i] + 2) : row[i];
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    out << line << '\n';
  }
  out << std::flush;
}

}  // namespace trimwerk::cli
