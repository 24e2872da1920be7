#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "cli/command_run.h"
#include "settings/backup_folder.h"
#include "cli/console_text.h"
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

// The default named as this platform has it.
std::string_view defaultBackupFolderSpelled() {
  return settings::defaultBackupFolderTexts().spelled;
}

const CommonOption kCommonOptions[] = {
    {.name = "--demo",
     .valueName = "PRESET",
     .help = 21110,
     .value = &CliRequest::demoPreset,
     .values = sim::demoPresetNames,
     .valueKind = WordKind::Listed},
    {.name = "--demo-state",
     .valueName = "FILE",
     .help = 21111,
     .value = &CliRequest::demoState,
     .needsDemo = true,
     .valueKind = WordKind::File},
    {.name = "--demo-fault",
     .valueName = "KIND",
     .help = 21112,
     .value = &CliRequest::demoFault,
     .values = sim::demoFaultNames,
     .needsDemo = true,
     .helpListsValues = true,
     .valueKind = WordKind::Listed},
    {.name = "--trace",
     .valueName = "FILE",
     .help = 21113,
     .value = &CliRequest::traceFile,
     .valueKind = WordKind::File},
    {.name = "--backup-dir",
     .valueName = "DIR",
     .help = 21114,
     .value = &CliRequest::backupDir,
     .valueKind = WordKind::Folder,
     .helpFill = defaultBackupFolderSpelled},
    {.name = "--json", .help = 21115, .flag = &CliRequest::json},
    {.name = "--lang",
     .valueName = "en|de",
     .help = 21116,
     .value = &CliRequest::language,
     .values = languages,
     .valueKind = WordKind::Listed},
    {.name = "--quiet", .help = 21117, .flag = &CliRequest::quiet, .excludes = "--verbose"},
    {.name = "--verbose", .help = 21118, .flag = &CliRequest::verbose},
};

constexpr CommandFlag kDryRun{.name = "--dry-run", .help = 21119, .target = &CliRequest::dryRun};
constexpr CommandFlag kAllowOutOfRange{
    .name = "--allow-out-of-range", .help = 21120, .target = &CliRequest::allowOutOfRange};

constexpr CommandFlag kShowFlags[] = {{.name = "--all", .help = 21121, .target = &CliRequest::all}};
constexpr CommandFlag kWriteFlags[] = {kDryRun, kAllowOutOfRange};
constexpr CommandFlag kDryRunOnly[] = {kDryRun};
constexpr CommandFlag kBackupsFlags[] = {
    {.name = "--all", .help = 21122, .target = &CliRequest::all}};
constexpr CommandFlag kRestoreFlags[] = {
    {.name = "--latest", .help = 21123, .target = &CliRequest::latest, .inPlaceOfArguments = true},
    kDryRun,
    kAllowOutOfRange,
};

constexpr CommandFlag kSetFlags[] = {
    kDryRun,
    {.name = "--from",
     .help = 21124,
     .inPlaceOfArguments = true,
     .valueName = "FILE",
     .value = &CliRequest::from,
     .valueKind = WordKind::File},
};
constexpr CommandFlag kKeysFlags[] = {
    {.name = "--family",
     .help = 21125,
     .valueName = "FAMILY",
     .value = &CliRequest::family,
     .values = familyWords,
     .valueKind = WordKind::Listed},
    {.name = "--size", .help = 21126, .valueName = "N", .value = &CliRequest::size},
};

constexpr CommandArguments files(std::uint16_t help, int min, int max,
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
    {.name = "info", .summary = 21127, .run = runInfo},
    {.name = "show",
     .summary = 21128,
     .run = runShow,
     .arguments = files(21142, 0, 1),
     .flags = kShowFlags},
    {.name = "save", .summary = 21129, .run = runSave, .arguments = files(21143, 1, 1)},
    {.name = "write",
     .summary = 21130,
     .run = runWrite,
     .arguments = files(21144, 1, 1),
     .flags = kWriteFlags},
    {.name = "set",
     .summary = 21131,
     .run = runSet,
     .arguments = CommandArguments{.name = "KEY=VALUE",
                                   .help = 21132,
                                   .min = 0,
                                   .max = -1,
                                   .values = &CliRequest::assignments,
                                   .asked = "KEY=VALUE",
                                   .kind = WordKind::Assignment},
     .flags = kSetFlags},
    {.name = "defaults",
     .summary = 21133,
     .run = runDefaults,
     .arguments = CommandArguments{.name = "MODEL",
                                   .min = 1,
                                   .max = 1,
                                   .value = &CliRequest::model,
                                   .allowed = modelWords,
                                   .helpListsValues = true,
                                   .kind = WordKind::Listed},
     .flags = kDryRunOnly},
    {.name = "diff", .summary = 21134, .run = runDiff, .arguments = files(21145, 1, 2, "FILES")},
    {.name = "backups", .summary = 21135, .run = runBackups, .flags = kBackupsFlags},
    {.name = "restore",
     .summary = 21136,
     .run = runRestore,
     .arguments =
         [] {
           CommandArguments arguments = files(21146, 0, 1);
           arguments.asked = "a backup FILE";
           return arguments;
         }(),
     .flags = kRestoreFlags},
    {.name = "watch", .summary = 21137, .run = runWatch, .jsonPerEvent = true},
    {.name = "keys", .summary = 21138, .run = runKeys, .flags = kKeysFlags},
    {.name = "help",
     .summary = 21139,
     .arguments = CommandArguments{.name = "COMMAND",
                                   .help = 21140,
                                   .min = 0,
                                   .max = 1,
                                   .value = &CliRequest::topic,
                                   .allowed = commandWords,
                                   .kind = WordKind::Listed},
     .answeredByParser = true},
    {.name = "completion",
     .summary = 21141,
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

std::string helpText(std::uint16_t help, res::Language language, ValueList values,
                     bool listsValues) {
  std::string text = utf8(res::lookupString(language, help));
  if (!listsValues || !values)
    return text;
  const std::span<const std::string_view> list = values();
  const char* lastSeparator = language == res::Language::German ? " oder " : " or ";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0)
      text += i + 1 == list.size() ? lastSeparator : ", ";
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

std::string commonOptionHelp(const CommonOption& option, res::Language language) {
  std::string text = helpText(option.help, language, option.values, option.helpListsValues);
  if (option.helpFill) {
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, option.helpFill());
  }
  return text;
}

}  // namespace trimwerk::cli
