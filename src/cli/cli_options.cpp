#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "cli/command_table.h"
#include "cli/completion_script.h"
#include "cli/exit_codes.h"
#include "program_version.h"
#include "res/text_id.h"
#include "settings/number_text.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli {
namespace {

std::vector<std::string> asStrings(std::span<const std::string_view> views) {
  return std::vector<std::string>(views.begin(), views.end());
}

// CLI11's labels, by the name it asks for them.
constexpr std::pair<const char*, res::TextId> kLabels[] = {
    {"Positionals", res::TextId::Positionals},
    {"Usage", res::TextId::CliHelpUsage},
    {"Needs", res::TextId::CliHelpNeeds},
    {"Excludes", res::TextId::CliHelpExcludes}};

// Preset names are padded to 12 columns: a 5-letter name gets 7 spaces, and one of 12 or more gets
// a single space. Exit codes are right-aligned in three columns, so code 4 gets two spaces before
// it.
std::string footer(res::Language language) {
  std::ostringstream text;
  text << "\n" << helpText(res::TextId::DemonstrationPresetsDemo, language) << "\n";
  for (std::string_view name : sim::demoPresetNames()) {
    text << "  " << name << std::string(name.size() < 12 ? 12 - name.size() : 1, ' ')
         << sim::demoPresetSummary(name) << '\n';
  }
  text << "\n" << helpText(res::TextId::CliExitCodesHead, language) << "\n";
  for (const ExitCodeMeaning& exit : kExitCodeMeanings) {
    const std::string code = settings::decimalText(static_cast<int>(exit.code));
    text << std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') << code << "  "
         << helpText(exit.meaning, language) << '\n';
  }
  text << "\n" << helpText(res::TextId::CliSeeAlso, language) << "\n";
  return text.str();
}

// Binds one table row to the CliRequest member it points at. A flag row becomes a CLI11 flag; any
// other row becomes an option with a value name, limited to the row's listed values when it has
// some. needs(demo) is attached only when --demo was added earlier.
void addCommonOption(CLI::App& app, const CommonOption& row, CliRequest& request, CLI::Option* demo,
                     res::Language language) {
  const std::string help = commonOptionHelp(row, language);
  if (row.flag) {
    app.add_flag(std::string(row.name), request.*row.flag, help);
    return;
  }
  CLI::Option* option = app.add_option(std::string(row.name), request.*row.value, help)
                            ->type_name(std::string(row.valueName));
  if (row.values)
    option->check(CLI::IsMember(asStrings(row.values())));
  if (row.needsDemo && demo)
    option->needs(demo);
}

// The sub-command's arguments; null when it takes none.
CLI::Option* addArguments(CLI::App& command, const CommandArguments& row, CliRequest& request,
                          res::Language language) {
  const std::string name(row.name);
  const std::string help = helpText(row.help, language, row.allowed, row.helpListsValues);
  // row.value binds a single argument, otherwise row.values binds a list whose count lies between
  // min and max. A min above zero makes the arguments required.
  CLI::Option* option = row.value ? command.add_option(name, request.*row.value, help)
                                  : command.add_option(name, request.*row.values, help);
  if (row.min > 0)
    option->required();
  if (row.values)
    option->expected(row.min, row.max);
  if (row.allowed)
    option->check(CLI::IsMember(asStrings(row.allowed())));
  return option;
}

void addCommand(CLI::App& app, const Command& row, CliRequest& request, res::Language language) {
  CLI::App* command = app.add_subcommand(std::string(row.name), helpText(row.summary, language));
  command->group(helpText(res::TextId::Subcommands, language));
  command->set_help_flag("-h,--help", helpText(res::TextId::PrintHelpMessageExit, language));
  CLI::Option* arguments =
      row.arguments ? addArguments(*command, *row.arguments, request, language) : nullptr;
  // An empty group keeps the sub-command out of the help listing; it still parses.
  if (row.hidden)
    command->group("");
  for (const CommandFlag& flag : row.flags) {
    CLI::Option* option = nullptr;
    if (flag.value) {
      option = command
                   ->add_option(std::string(flag.name), request.*flag.value,
                                helpText(flag.help, language))
                   ->type_name(std::string(flag.valueName));
      if (flag.values)
        option->check(CLI::IsMember(asStrings(flag.values())));
    } else {
      option = command->add_flag(std::string(flag.name), request.*flag.target,
                                 helpText(flag.help, language));
    }
    if (flag.inPlaceOfArguments && arguments)
      arguments->excludes(option);
  }
}

// `help` and `help COMMAND`: the text --help prints for the program or for that sub-command.
std::string helpFor(const CLI::App& app, const std::string& topic) {
  // An empty topic prints the whole program's help, as --help does; otherwise the named
  // sub-command's help is printed.
  if (topic.empty())
    return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
  return app.get_subcommand(topic)->help(app.get_name());
}

bool argumentsGiven(const CommandArguments& row, const CliRequest& request) {
  return row.value ? !(request.*row.value).empty() : !(request.*row.values).empty();
}

// The flag that may stand in place of the command's arguments, when neither was given.
const CommandFlag* missingArgumentsOrFlag(const Command& command, const CliRequest& request) {
  if (!command.arguments || argumentsGiven(*command.arguments, request))
    return nullptr;
  for (const CommandFlag& flag : command.flags) {
    if (flag.inPlaceOfArguments && !flagGiven(flag, request))
      return &flag;
  }
  return nullptr;
}

// The language --lang names, looked up before the parser is built, since the help it prints is in
// that language: the last --lang en|de given wins, as for the parser.
res::Language helpLanguage(const std::vector<std::string>& arguments, res::Language language) {
  // Both "--lang de" and "--lang=de" count. A value other than de or en, or a trailing --lang with
  // nothing after it, leaves the language unchanged. For example, "--lang de --lang=en" gives
  // English.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string value;
    if (arguments[i] == "--lang" && i + 1 < arguments.size())
      value = arguments[i + 1];
    else if (arguments[i].rfind("--lang=", 0) == 0)
      value = arguments[i].substr(7);
    else
      continue;
    if (value == "de")
      language = res::Language::German;
    else if (value == "en")
      language = res::Language::English;
  }
  return language;
}

}  // namespace

ParsedCommandLine parseCliArguments(const std::vector<std::string>& arguments,
                                    res::Language interfaceLanguage) {
  const res::Language language = helpLanguage(arguments, interfaceLanguage);
  CliRequest request;
  CLI::App app{helpText(res::TextId::CliProgramText, language), "trimwerk-cli"};
  // Before the help and version flags, which are options of this group too.
  app.option_defaults()->group(helpText(res::TextId::CliHelpOptions, language));
  app.set_help_flag("-h,--help", helpText(res::TextId::PrintHelpMessageExit, language));
  app.set_version_flag("--version", std::string("trimwerk-cli ") + kProgramVersion,
                       helpText(res::TextId::PrintVersionExit, language));
  for (const auto& [name, text] : kLabels)
    app.get_formatter()->label(name, helpText(text, language));
  // Exactly one sub-command is required. fallthrough lets the program's options still be given
  // after the sub-command's name.
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(footer(language));

  // The options that need --demo come after it in the table.
  CLI::Option* demo = nullptr;
  for (const CommonOption& row : commonOptions()) {
    addCommonOption(app, row, request, demo, language);
    if (row.name == "--demo")
      demo = app.get_option("--demo");
  }
  // A second pass, so that an option can exclude one that comes later in the table and was not yet
  // added in the first loop.
  for (const CommonOption& row : commonOptions()) {
    if (!row.excludes.empty())
      app.get_option(std::string(row.name))->excludes(app.get_option(std::string(row.excludes)));
  }
  for (const Command& row : commands())
    addCommand(app, row, request, language);

  // CLI11 wants argv with the program name first. The pointers stay valid while `arguments` lives,
  // which outlasts the parse.
  std::vector<const char*> argv{"trimwerk-cli"};
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream out;
    std::ostringstream err;
    // app.exit writes the help, version or error text into the two streams. Its code 0 (help,
    // version) becomes kExitDone; any other code becomes kExitUsage.
    const int code = app.exit(error, out, err);
    return ImmediateExit{code == 0 ? kExitDone : kExitUsage, out.str(), err.str()};
  }

  for (const CLI::App* command : app.get_subcommands())
    request.command = command->get_name();
  const Command* command = findCommand(request.command);
  if (command && command->answeredByParser) {
    if (command->name == "help")
      return ImmediateExit{kExitDone, helpFor(app, request.topic), ""};
    // Every other command answered by the parser yields the completion script for request.shell.
    // With no script for that shell, the result is kExitUsage with nothing printed.
    const std::optional<std::string> script = completionScript(request.shell);
    return ImmediateExit{script ? kExitDone : kExitUsage, script.value_or(""), ""};
  }
  // The message reads "<command>: name <asked> or give <flag>", followed by the --help hint, on
  // standard error.
  if (const CommandFlag* flag = command ? missingArgumentsOrFlag(*command, request) : nullptr) {
    return ImmediateExit{kExitUsage, "",
                         request.command + ": name " + std::string(command->arguments->asked) +
                             " or give " + std::string(flag->name) +
                             "\nRun with --help for more information.\n"};
  }
  return request;
}

}  // namespace trimwerk::cli
