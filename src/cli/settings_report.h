// What the sub-commands print about adapters, ESCs, blocks and settings: the same facts as text
// for people and as JSON members for scripts.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "link/program_state.h"
#include "settings/block_differences.h"
#include "settings/settings_file.h"

namespace trimwerk::cli {

// The checksum the block holds behind its form, and whether it is the right one.
struct ChecksumState {
  std::uint32_t stored = 0;
  std::uint32_t computed = 0;
  bool valid() const { return stored == computed; }
};
ChecksumState checksumState(const params::EscParameterBlock& block);

// The ESC's settings as a settings file, as saved now.
settings::SettingsFile settingsFileOf(const link::ProgramState& state,
                                      std::chrono::system_clock::time_point now);

// "TALON"; "family 400" for a family the program does not know.
std::string familyText(std::uint16_t family);
// "TALON 200"
std::string escName(params::EscType type);

Json adapterJson(const link::AdapterSession& session);
Json escJson(const settings::EscRecord& esc);
settings::EscRecord escRecordOf(const link::AdapterSession& session);
Json blockJson(const params::EscParameterBlock& block);

// The settings `show` lists: those the family serves and the block's form holds and the window
// shows; with `all` also the hidden and opaque values.
std::vector<const settings::Setting*> shownSettings(const params::EscParameterBlock& block,
                                                    params::EscType type, bool all);
// A setting's value as scripts read it: a number in its unit (3.5 for the gear ratio's word 350),
// a choice's key or a bool; an opaque word as the block holds it.
Json valueJson(const settings::Setting& setting, std::uint32_t raw);

// "integer", "decimal", "choice", "on-off", "opaque".
const char* kindName(settings::ValueKind kind);

// What a setting takes, read from its row: for numbers "min" and "max" (in its unit, when
// `limits` are served) and "step"; for choices and on/off values "choices" (their keys).
void putMeaning(Json& row, const settings::Setting& setting, const settings::Limits& limits);

Json settingsJson(const std::vector<const settings::Setting*>& rows,
                  const params::EscParameterBlock& block, params::EscType type,
                  const settings::TextLookup& lookup);
void printSettings(CommandRun& run, const std::vector<const settings::Setting*>& rows,
                   const params::EscParameterBlock& block, params::EscType type);

Json differencesJson(const std::vector<settings::Difference>& differences);
// One line per difference: key, label, before, after, under column heads.
void printDifferences(CommandRun& run, const std::vector<settings::Difference>& differences,
                      const std::string& beforeHead, const std::string& afterHead);

// Lines of columns, each padded to its widest cell.
void printColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

}  // namespace trimwerk::cli
