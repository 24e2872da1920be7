#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "cli/command_run.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli {
namespace {

using params::ModelType;

constexpr std::array<ModelName, 4> kModels{{
    {"sail-plane", ModelType::SailPlane},
    {"sports-plane", ModelType::SportsPlane},
    {"helicopter", ModelType::Helicopter},
    {"rc-car", ModelType::RcCar},
}};

// The names alone, as the MODEL argument allows them.
constexpr auto kModelWords = [] {
  std::array<std::string_view, kModels.size()> words{};
  for (std::size_t i = 0; i < kModels.size(); ++i)
    words[i] = kModels[i].name;
  return words;
}();

std::span<const std::string_view> modelWords() {
  return kModelWords;
}

constexpr std::array<FamilyName, 3> kFamilies{{
    {"orca", params::kFamilyOrca},
    {"talon", params::kFamilyTalon},
    {"vesta", params::kFamilyVestaZev},
}};

constexpr auto kFamilyWords = [] {
  std::array<std::string_view, kFamilies.size()> words{};
  for (std::size_t i = 0; i < kFamilies.size(); ++i)
    words[i] = kFamilies[i].name;
  return words;
}();

std::span<const std::string_view> familyWords() {
  return kFamilyWords;
}

constexpr std::array<std::string_view, 3> kShells{"bash", "zsh", "fish"};

std::span<const std::string_view> shells() {
  return kShells;
}

constexpr std::array<std::string_view, 2> kLanguages{"en", "de"};

std::span<const std::string_view> languages() {
  return kLanguages;
}

const CommonOption kCommonOptions[] = {
    {.name = "--demo",
     .valueName = "PRESET",
     .help = "Use a simulated adapter and ESC instead of USB.",
     .value = &CliRequest::demoPreset,
     .values = sim::demoPresetNames,
     .valueKind = WordKind::Listed},
    {.name = "--demo-state",
     .valueName = "FILE",
     .help = "Keep the simulated device in this JSON file: read when it exists (else made from the "
             "preset), rewritten after every write.",
     .value = &CliRequest::demoState,
     .needsDemo = true,
     .valueKind = WordKind::File},
    {.name = "--demo-fault",
     .valueName = "KIND",
     .help = "Make the simulated adapter fail during the next write: ",
     .value = &CliRequest::demoFault,
     .values = sim::demoFaultNames,
     .needsDemo = true,
     .helpListsValues = true,
     .valueKind = WordKind::Listed},
    {.name = "--trace",
     .valueName = "FILE",
     .help = "Write every report exchanged with the adapter to FILE, one line each.",
     .value = &CliRequest::traceFile,
     .valueKind = WordKind::File},
    {.name = "--backup-dir",
     .valueName = "DIR",
     .help = "The backup folder (default: $XDG_DATA_HOME/trimwerk/backups).",
     .value = &CliRequest::backupDir,
     .valueKind = WordKind::Folder},
    {.name = "--json",
     .help = "Print one JSON document on standard output.",
     .flag = &CliRequest::json},
    {.name = "--lang",
     .valueName = "en|de",
     .help = "Messages in English or German (default: the user's interface language).",
     .value = &CliRequest::language,
     .values = languages,
     .valueKind = WordKind::Listed},
    {.name = "--quiet",
     .help = "Tell only errors on standard error.",
     .flag = &CliRequest::quiet,
     .excludes = "--verbose"},
    {.name = "--verbose",
     .help = "Also tell on standard error what the tool does on the way.",
     .flag = &CliRequest::verbose},
};

constexpr CommandFlag kDryRun{.name = "--dry-run",
                              .help = "Only show the changes; send no write command to the ESC.",
                              .target = &CliRequest::dryRun};
constexpr CommandFlag kAllowOutOfRange{
    .name = "--allow-out-of-range",
    .help =
        "Write a file even though values in it lie outside the ranges of the ESC's family (a "
        "backup of an ESC set up by other means may hold such values).",
    .target = &CliRequest::allowOutOfRange};

constexpr CommandFlag kShowFlags[] = {{.name = "--all",
                                       .help = "Also show the hidden and opaque values.",
                                       .target = &CliRequest::all}};
constexpr CommandFlag kWriteFlags[] = {kDryRun, kAllowOutOfRange};
constexpr CommandFlag kDryRunOnly[] = {kDryRun};
constexpr CommandFlag kBackupsFlags[] = {{.name = "--all",
                                          .help = "List every backup, without asking the adapter.",
                                          .target = &CliRequest::all}};
constexpr CommandFlag kRestoreFlags[] = {
    {.name = "--latest",
     .help = "The newest backup of the ESC's type.",
     .target = &CliRequest::latest,
     .inPlaceOfArguments = true},
    kDryRun,
    kAllowOutOfRange,
};

constexpr CommandFlag kSetFlags[] = {
    kDryRun,
    {.name = "--from",
     .help = "Read KEY=VALUE lines from FILE, or from standard input for -.",
     .inPlaceOfArguments = true,
     .valueName = "FILE",
     .value = &CliRequest::from,
     .valueKind = WordKind::File},
};
constexpr CommandFlag kKeysFlags[] = {
    {.name = "--family",
     .help = "Only the keys of this family.",
     .valueName = "FAMILY",
     .value = &CliRequest::family,
     .values = familyWords,
     .valueKind = WordKind::Listed},
    {.name = "--size",
     .help = "The ESC's size number (its current rating), for the ranges that follow it.",
     .valueName = "N",
     .value = &CliRequest::size},
};

constexpr CommandArguments files(std::string_view help, int min, int max,
                                 std::string_view name = "FILE") {
  return {.name = name,
          .help = help,
          .min = min,
          .max = max,
          .values = &CliRequest::files,
          .kind = WordKind::File};
}

std::span<const std::string_view> commandWords();

const Command kCommands[] = {
    {.name = "info",
     .summary = "Show the adapter, its mode and versions, the ESC and its settings block.",
     .run = runInfo},
    {.name = "show",
     .summary = "Show every setting of the connected ESC, or of a settings file.",
     .run = runShow,
     .arguments = files("A settings file to show instead of the ESC.", 0, 1),
     .flags = kShowFlags},
    {.name = "save",
     .summary = "Save the ESC's settings as a settings file.",
     .run = runSave,
     .arguments = files("The file to write.", 1, 1)},
    {.name = "write",
     .summary = "Write a settings file to the ESC (same ESC type and block form), with a backup "
                "first and verification after.",
     .run = runWrite,
     .arguments = files("The settings file.", 1, 1),
     .flags = kWriteFlags},
    {.name = "set",
     .summary = "Change settings by key, with the window's ranges, and write them. A value is a "
                "number with at most the setting's unit after it, or a choice's key; the battery "
                "type is set before its cut-off, whatever the order.",
     .run = runSet,
     .arguments = CommandArguments{.name = "KEY=VALUE",
                                   .help = "For example gear-ratio=3.5 battery-type=lipo "
                                           "timing=fix fix-timing=12. Each key at most once.",
                                   .min = 0,
                                   .max = -1,
                                   .values = &CliRequest::assignments,
                                   .asked = "KEY=VALUE",
                                   .kind = WordKind::Assignment},
     .flags = kSetFlags},
    {.name = "defaults",
     .summary = "Load the defaults for a model type, as the window's Load defaults does, and "
                "write them.",
     .run = runDefaults,
     .arguments = CommandArguments{.name = "MODEL",
                                   .min = 1,
                                   .max = 1,
                                   .value = &CliRequest::model,
                                   .allowed = modelWords,
                                   .helpListsValues = true,
                                   .kind = WordKind::Listed},
     .flags = kDryRunOnly},
    {.name = "diff",
     .summary = "Compare a settings file with the ESC, or two settings files.",
     .run = runDiff,
     .arguments = files("A [B]: with one file, the ESC is the second side.", 1, 2, "FILES")},
    {.name = "backups",
     .summary = "List the backups of the connected ESC's type, newest first.",
     .run = runBackups,
     .flags = kBackupsFlags},
    {.name = "restore",
     .summary = "Write a backup back to the ESC (a file, or the newest of its type).",
     .run = runRestore,
     .arguments =
         [] {
           CommandArguments arguments = files("The backup file to write.", 0, 1);
           arguments.asked = "a backup FILE";
           return arguments;
         }(),
     .flags = kRestoreFlags},
    {.name = "watch",
     .summary = "Print adapter arrivals and removals as they happen, until interrupted.",
     .run = runWatch,
     .jsonPerEvent = true},
    {.name = "keys",
     .summary = "List every key with its label, kind, unit, range, step and choices, per family; "
                "needs no adapter.",
     .run = runKeys,
     .flags = kKeysFlags},
    {.name = "help",
     .summary = "Show the help for the program or for one sub-command, as --help does.",
     .arguments = CommandArguments{.name = "COMMAND",
                                   .help = "The sub-command.",
                                   .min = 0,
                                   .max = 1,
                                   .value = &CliRequest::topic,
                                   .allowed = commandWords,
                                   .kind = WordKind::Listed},
     .answeredByParser = true},
    {.name = "completion",
     .summary = "Print the shell completion script (made at build time).",
     .arguments = CommandArguments{.name = "SHELL",
                                   .min = 1,
                                   .max = 1,
                                   .value = &CliRequest::shell,
                                   .allowed = shells,
                                   .kind = WordKind::Listed},
     .hidden = true,
     .answeredByParser = true},
};

// Built once from the rows above, so that a new row is offered by help and completion by itself.
const std::vector<std::string_view> kVisibleNames = [] {
  std::vector<std::string_view> names;
  for (const Command& command : kCommands) {
    if (!command.hidden)
      names.push_back(command.name);
  }
  return names;
}();

std::span<const std::string_view> commandWords() {
  return kVisibleNames;
}

}  // namespace

std::span<const CommonOption> commonOptions() {
  return kCommonOptions;
}

std::span<const Command> commands() {
  return kCommands;
}

const Command* findCommand(std::string_view name) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [name](const Command& command) { return command.name == name; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const std::string_view> visibleCommandNames() {
  return commandWords();
}

bool flagGiven(const CommandFlag& flag, const CliRequest& request) {
  if (flag.value)
    return (request.*flag.value).has_value();
  return flag.target && request.*flag.target;
}

std::span<const FamilyName> familyNames() {
  return kFamilies;
}

std::optional<std::uint16_t> familyCodeNamed(std::string_view name) {
  for (const FamilyName& family : kFamilies) {
    if (family.name == name)
      return family.code;
  }
  return std::nullopt;
}

std::span<const ModelName> modelNames() {
  return kModels;
}

std::string helpText(std::string_view help, ValueList values, bool listsValues) {
  std::string text(help);
  if (!listsValues || !values)
    return text;
  const std::span<const std::string_view> list = values();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0)
      text += i + 1 == list.size() ? " or " : ", ";
    text += list[i];
  }
  return text + ".";
}

std::optional<params::ModelType> modelTypeNamed(std::string_view name) {
  const auto it = std::find_if(kModels.begin(), kModels.end(),
                               [name](const ModelName& model) { return model.name == name; });
  if (it == kModels.end())
    return std::nullopt;
  return it->type;
}

}  // namespace trimwerk::cli
