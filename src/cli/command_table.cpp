/*
 * Holds the sub-commands and common options as constant arrays of rows, plus the small word lists
 * (models, families, shells, languages) that rows point at through functions returning spans.
 * Nothing here parses: the parser, the help and the completion scripts read the rows through
 * commonOptions(), commands() and findCommand(), and look up help texts per language when they
 * ask. kVisibleNames is filled during dynamic initialization from kCommands, so it must stay
 * defined after kCommands in this file, and commandWords() reads it.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "cli/command_run.h"
#include "cli/console_text.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli {
namespace {

using params::ModelType;

// The words `defaults` accepts, each mapped to its model type; modelTypeNamed and modelNames()
// read this same array, so a new model needs only a row here.
constexpr std::array<ModelName, 4> kModels{{
    {"sail-plane", ModelType::SailPlane},
    {"sports-plane", ModelType::SportsPlane},
    {"helicopter", ModelType::Helicopter},
    {"rc-car", ModelType::RcCar},
}};

// The names alone, as the MODEL argument allows them.
constexpr auto kModelWords = [] {
  // Built at compile time from kModels, so the MODEL words can never drift from the table; each
  // entry views the same literal as kModels[i].name.
  std::array<std::string_view, kModels.size()> words{};
  for (std::size_t i = 0; i < kModels.size(); ++i)
    words[i] = kModels[i].name;
  return words;
}();

// ValueList is a plain function pointer, so the array is reached through this function rather than
// handed to the rows directly.
std::span<const std::string_view> modelWords() {
  return kModelWords;
}

// The names `keys --family` accepts; familyCodeNamed searches this array, so "vesta" yields
// kFamilyVestaZev.
constexpr std::array<FamilyName, 3> kFamilies{{
    {"orca", params::kFamilyOrca},
    {"talon", params::kFamilyTalon},
    {"vesta", params::kFamilyVestaZev},
}};

// Same compile-time projection as kModelWords, used as the --family row's value list.
constexpr auto kFamilyWords = [] {
  std::array<std::string_view, kFamilies.size()> words{};
  for (std::size_t i = 0; i < kFamilies.size(); ++i)
    words[i] = kFamilies[i].name;
  return words;
}();

std::span<const std::string_view> familyWords() {
  return kFamilyWords;
}

// completionScript compares against these same three names, so a shell added here also needs a
// generator there, or completion for it yields nullopt.
constexpr std::array<std::string_view, 3> kShells{"bash", "zsh", "fish"};

std::span<const std::string_view> shells() {
  return kShells;
}

// The values --lang accepts; helpText uses " oder " only when the language is German, English
// wording otherwise.
constexpr std::array<std::string_view, 2> kLanguages{"en", "de"};

std::span<const std::string_view> languages() {
  return kLanguages;
}

// The default named as this platform has it.
std::string_view defaultBackupFolderSpelled() {
  // The --backup-dir row's helpFill; commonOptionHelp puts this text where the help has %s.
  return settings::defaultBackupFolderTexts().spelled;
}

// Row order is the help's order. Designated initializers must follow CommonOption's member order,
// so fields are written in that order. --demo-state and --demo-fault carry needsDemo; the
// --quiet/--verbose exclusion is named on the --quiet row only.
const CommonOption kCommonOptions[] = {
    {.name = "--demo",
     .valueName = "PRESET",
     .help = res::TextId::UseSimulatedAdapterEsc,
     .value = &CliRequest::demoPreset,
     .values = sim::demoPresetNames,
     .valueKind = WordKind::Listed},
    {.name = "--demo-state",
     .valueName = "FILE",
     .help = res::TextId::KeepSimulatedDeviceJson,
     .value = &CliRequest::demoState,
     .needsDemo = true,
     .valueKind = WordKind::File},
    {.name = "--demo-fault",
     .valueName = "KIND",
     .help = res::TextId::MakeSimulatedAdapterFail,
     .value = &CliRequest::demoFault,
     .values = sim::demoFaultNames,
     .needsDemo = true,
     .helpListsValues = true,
     .valueKind = WordKind::Listed},
    {.name = "--trace",
     .valueName = "FILE",
     .help = res::TextId::WriteEveryReportExchanged,
     .value = &CliRequest::traceFile,
     .valueKind = WordKind::File},
    {.name = "--backup-dir",
     .valueName = "DIR",
     .help = res::TextId::BackupFolderDefault,
     .value = &CliRequest::backupDir,
     .valueKind = WordKind::Folder,
     .helpFill = defaultBackupFolderSpelled},
    {.name = "--json", .help = res::TextId::PrintOneJsonDocument, .flag = &CliRequest::json},
    {.name = "--lang",
     .valueName = "en|de",
     .help = res::TextId::MessagesEnglishGermanDefault,
     .value = &CliRequest::language,
     .values = languages,
     .valueKind = WordKind::Listed},
    {.name = "--quiet",
     .help = res::TextId::TellOnlyErrorsStandard,
     .flag = &CliRequest::quiet,
     .excludes = "--verbose"},
    {.name = "--verbose", .help = res::TextId::AlsoTellStandardError, .flag = &CliRequest::verbose},
};

// Shared rows copied into several flag arrays; since they are constexpr the copies are made at
// compile time and the rows stay identical.
constexpr CommandFlag kDryRun{
    .name = "--dry-run", .help = res::TextId::OnlyShowChangesSend, .target = &CliRequest::dryRun};
constexpr CommandFlag kAllowOutOfRange{.name = "--allow-out-of-range",
                                       .help = res::TextId::WriteFileEvenThough,
                                       .target = &CliRequest::allowOutOfRange};

// `show --all` and `backups --all` write the same CliRequest::all but carry different help texts,
// hence two rows.
constexpr CommandFlag kShowFlags[] = {
    {.name = "--all", .help = res::TextId::AlsoShowHiddenOpaque, .target = &CliRequest::all}};
constexpr CommandFlag kWriteFlags[] = {kDryRun, kAllowOutOfRange};
constexpr CommandFlag kDryRunOnly[] = {kDryRun};
constexpr CommandFlag kBackupsFlags[] = {
    {.name = "--all", .help = res::TextId::ListEveryBackupWithout, .target = &CliRequest::all}};
// --latest stands in place of the FILE argument, which is why restore's argument row allows zero
// files: one of the two must be given, not both.
constexpr CommandFlag kRestoreFlags[] = {
    {.name = "--latest",
     .help = res::TextId::NewestBackupEscType,
     .target = &CliRequest::latest,
     .inPlaceOfArguments = true},
    kDryRun,
    kAllowOutOfRange,
};

// --from is likewise in place of arguments, so `set` takes KEY=VALUE words or --from, and its
// argument row has min 0; --from's value goes to the optional, not to a bool.
constexpr CommandFlag kSetFlags[] = {
    kDryRun,
    {.name = "--from",
     .help = res::TextId::ReadKeyValueLines,
     .inPlaceOfArguments = true,
     .valueName = "FILE",
     .value = &CliRequest::from,
     .valueKind = WordKind::File},
};
// --size has no value list and WordKind::Any: any word is taken here, and completion offers
// nothing for it.
constexpr CommandFlag kKeysFlags[] = {
    {.name = "--family",
     .help = res::TextId::OnlyKeysFamily,
     .valueName = "FAMILY",
     .value = &CliRequest::family,
     .values = familyWords,
     .valueKind = WordKind::Listed},
    {.name = "--size",
     .help = res::TextId::EscSizeNumberCurrent,
     .valueName = "N",
     .value = &CliRequest::size},
};

// Builds an argument row that stores file words in CliRequest::files; for instance files(help, 1,
// 2, "FILES") gives diff one or two files, with "FILES" as its name.
constexpr CommandArguments files(res::TextId help, int min, int max,
                                 std::string_view name = "FILE") {
  // Member order of CommandArguments is kept by the designated initializers; unlisted fields stay
  // at their defaults, so no allowed list and no asked text.
  return {.name = name,
          .help = help,
          .min = min,
          .max = max,
          .values = &CliRequest::files,
          .kind = WordKind::File};
}

// Declared ahead because the help row below names it as its allowed list, while its definition
// needs kVisibleNames, which is built from kCommands.
std::span<const std::string_view> commandWords();

// Rows in help order. help and completion have no run function and are answeredByParser;
// completion is also hidden, so kVisibleNames drops it.
const Command kCommands[] = {
    {.name = "info", .summary = res::TextId::ShowAdapterModeVersions, .run = runInfo},
    {.name = "show",
     .summary = res::TextId::ShowEverySettingConnected,
     .run = runShow,
     .arguments = files(res::TextId::SettingsFileShowInstead, 0, 1),
     .flags = kShowFlags},
    {.name = "save",
     .summary = res::TextId::SaveEscSettingsSettings,
     .run = runSave,
     .arguments = files(res::TextId::FileWriteStandardOutput, 1, 1)},
    {.name = "write",
     .summary = res::TextId::WriteSettingsFileEsc,
     .run = runWrite,
     .arguments = files(res::TextId::SettingsFileStandardInput, 1, 1),
     .flags = kWriteFlags},
    {.name = "set",
     .summary = res::TextId::ChangeSettingsKeyWindow,
     .run = runSet,
     .arguments = CommandArguments{.name = "KEY=VALUE",
                                   .help = res::TextId::CliSetExample,
                                   .min = 0,
                                   .max = -1,
                                   .values = &CliRequest::assignments,
                                   .asked = "KEY=VALUE",
                                   .kind = WordKind::Assignment},
     .flags = kSetFlags},
    {.name = "defaults",
     .summary = res::TextId::LoadDefaultsModelType,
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
     .summary = res::TextId::CompareSettingsFileEsc,
     .run = runDiff,
     .arguments = files(res::TextId::CliDiffFilesHelp, 1, 2, "FILES")},
    {.name = "backups",
     .summary = res::TextId::ListBackupsConnectedEsc,
     .run = runBackups,
     .flags = kBackupsFlags},
    {.name = "restore",
     .summary = res::TextId::WriteBackupBackEsc,
     .run = runRestore,
     .arguments =
         [] {
           // files() has no parameter for the asked text, so restore's row is made by an
           // immediately invoked lambda that sets it afterwards.
           CommandArguments arguments = files(res::TextId::BackupFileWriteStandard, 0, 1);
           arguments.asked = "a backup FILE";
           return arguments;
         }(),
     .flags = kRestoreFlags},
    {.name = "watch",
     .summary = res::TextId::PrintAdapterArrivalsRemovals,
     .run = runWatch,
     .jsonPerEvent = true},
    {.name = "keys",
     .summary = res::TextId::ListEveryKeyLabel,
     .run = runKeys,
     .flags = kKeysFlags},
    {.name = "help",
     .summary = res::TextId::ShowHelpProgramOne,
     .arguments = CommandArguments{.name = "COMMAND",
                                   .help = res::TextId::CliHelpCommandArgument,
                                   .min = 0,
                                   .max = 1,
                                   .value = &CliRequest::topic,
                                   .allowed = commandWords,
                                   .kind = WordKind::Listed},
     .answeredByParser = true},
    {.name = "completion",
     .summary = res::TextId::PrintShellCompletionScript,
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
  // Hidden rows are skipped, so `help COMMAND` and the completion scripts never offer `completion`
  // itself.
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

// The first row whose name matches exactly; null for an unknown name.
const Command* findCommand(std::string_view name) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [name](const Command& command) { return command.name == name; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const std::string_view> visibleCommandNames() {
  return commandWords();
}

// A valued option counts as given once its optional holds a value, even an empty one; otherwise
// the bool member decides. A row with neither pointer yields false.
bool flagGiven(const CommandFlag& flag, const CliRequest& request) {
  if (flag.value)
    return (request.*flag.value).has_value();
  return flag.target && request.*flag.target;
}

std::span<const FamilyName> familyNames() {
  return kFamilies;
}

// Linear search over the three families; nullopt for a name not in kFamilies.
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

// The list is appended right after the looked-up text with no separator, so that text must end
// with its own space. With bash, zsh and fish in English: text + "bash, zsh or fish" + ".". A
// one-word list gives text + word + "."; an empty list still adds the full stop.
std::string helpText(res::TextId help, res::Language language, ValueList values, bool listsValues) {
  std::string text = utf8(res::lookupString(language, help));
  if (!listsValues || !values)
    return text;
  const std::span<const std::string_view> list = values();
  const char* lastSeparator = language == res::Language::German ? " oder " : " or ";
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Every gap gets ", " except the last one, which gets the language's " or " or " oder ".
    if (i != 0)
      text += i + 1 == list.size() ? lastSeparator : ", ";
    text += list[i];
  }
  return text + ".";
}

// The first row with that name wins; nullopt when none has it.
std::optional<params::ModelType> modelTypeNamed(std::string_view name) {
  const auto it = std::find_if(kModels.begin(), kModels.end(),
                               [name](const ModelName& model) { return model.name == name; });
  if (it == kModels.end())
    return std::nullopt;
  return it->type;
}

// The values are listed first, then only the first %s is replaced; a text without %s, or a row
// without helpFill, is returned as helpText made it.
std::string commonOptionHelp(const CommonOption& option, res::Language language) {
  std::string text = helpText(option.help, language, option.values, option.helpListsValues);
  if (option.helpFill) {
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, option.helpFill());
  }
  return text;
}

}  // namespace trimwerk::cli
