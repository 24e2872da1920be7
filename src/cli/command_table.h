// trimwerk-cli's sub-commands and options as data: the option parser, the dispatch and the help
// are built from these tables, and anything else that lists them (shell completions, say) walks
// the same rows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "params/model_defaults.h"
#include "res/string_table.h"
#include "res/text_id.h"

namespace trimwerk::cli {

class CommandRun;

// The values an option or argument takes, when only a few are allowed (presets, models ...).
using ValueList = std::span<const std::string_view> (*)();

// What a word names, so that shell completion offers the right words for it.
enum class WordKind {
  Any,         // nothing to offer
  File,        // a file name, or - for standard input or output
  Folder,      // a folder's name
  Assignment,  // KEY=VALUE: a settable key, then its choices
  Listed,      // the row's list of values
};

// An option every sub-command takes, before or after the sub-command's name.
struct CommonOption {
  std::string_view name{};                                  // "--demo"
  std::string_view valueName{};                             // "PRESET"; empty for a flag
  res::TextId help{};                                       // the string table's text
  std::optional<std::string> CliRequest::*value = nullptr;  // where an option's value goes
  bool CliRequest::*flag = nullptr;                         // where a flag goes
  ValueList values = nullptr;                               // null: any value
  bool needsDemo = false;                                   // only together with --demo
  bool helpListsValues = false;  // the help ends with the values: "... a, b or c."
  std::string_view excludes{};   // the name of an option this one cannot stand beside
  WordKind valueKind = WordKind::Any;
  std::string_view (*helpFill)() = nullptr;  // what stands for the help text's %s
};

// A flag of one sub-command, or an option of it with a value (valueName set).
struct CommandFlag {
  std::string_view name{};  // "--dry-run"
  res::TextId help{};       // the string table's text
  bool CliRequest::*target = nullptr;
  // Given in place of the sub-command's arguments (restore --latest): the two exclude each other,
  // and one of them must be given.
  bool inPlaceOfArguments = false;
  std::string_view valueName{};                             // "FILE"; empty for a flag
  std::optional<std::string> CliRequest::*value = nullptr;  // where an option's value goes
  ValueList values = nullptr;                               // null: any value
  WordKind valueKind = WordKind::Any;
};

// The words after a sub-command's name.
struct CommandArguments {
  std::string_view name{};                                 // "FILE", "KEY=VALUE", "MODEL"
  res::TextId help{};                                      // the string table's text; {}: none
  int min = 0;                                             // how many are needed
  int max = 1;                                             // how many are taken; -1: any number
  std::vector<std::string> CliRequest::*values = nullptr;  // where they go
  std::string CliRequest::*value = nullptr;                // where the one goes (max 1)
  ValueList allowed = nullptr;                             // null: any word
  bool helpListsValues = false;  // the help ends with the allowed words: "... a, b or c."
  // How a message asks for them: "a backup FILE".
  std::string_view asked{};
  WordKind kind = WordKind::Any;
};

struct Command {
  std::string_view name{};
  res::TextId summary{};  // the string table's text
  int (*run)(CommandRun& run) = nullptr;
  std::optional<CommandArguments> arguments{};
  std::span<const CommandFlag> flags{};
  // Prints a JSON document of its own per event (watch); the others print one at the end.
  bool jsonPerEvent = false;
  // Left out of the help and of completion: for the build, not for people (completion).
  bool hidden = false;
  // Answered while the command line is read, without running anything or printing a JSON
  // document (help, completion).
  bool answeredByParser = false;
};

// The options of every sub-command, in the order the help lists them.
std::span<const CommonOption> commonOptions();

// The sub-commands, in the order the help lists them.
std::span<const Command> commands();

// The row of the sub-command `name`, or null.
const Command* findCommand(std::string_view name);

// The names of the sub-commands people use (not the hidden ones), in the table's order.
std::span<const std::string_view> visibleCommandNames();

// Whether an option of a sub-command is given: a flag set, or a value present.
bool flagGiven(const CommandFlag& flag, const CliRequest& request);

// The model types `defaults` takes by name, in the order of the window's dialog.
struct ModelName {
  std::string_view name{};  // "sail-plane"
  params::ModelType type{};
};
std::span<const ModelName> modelNames();

// The model type `name` stands for; nullopt for a name no row has.
std::optional<params::ModelType> modelTypeNamed(std::string_view name);

// The families `keys --family` takes by name.
struct FamilyName {
  std::string_view name{};  // "talon"
  std::uint16_t code = 0;   // params::kFamilyTalon
};
std::span<const FamilyName> familyNames();
std::optional<std::uint16_t> familyCodeNamed(std::string_view name);

// A help text in `language` with its list of values, where the row asks for it: "a, b or c."
// behind the text (", " and " or " in English, ", " and " oder " in German).
std::string helpText(res::TextId help, res::Language language, ValueList values = nullptr,
                     bool listsValues = false);
// A common option's help text in `language`, its %s filled and its values listed.
std::string commonOptionHelp(const CommonOption& option, res::Language language);

}  // namespace trimwerk::cli
