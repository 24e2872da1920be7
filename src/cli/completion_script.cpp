/*
 * Builds bash, zsh and fish completion scripts from the command table and the settings table.
 * gatherWords first collects the common options (with --help and --version added), every
 * non-hidden sub-command with its own options and argument kind, and every writable setting key
 * with its choices into one Words value; each generator only formats that value. Every script
 * finds the sub-command by skipping options and the word after any option that takes a value, then
 * answers by the previous word, then by the sub-command's argument kind. completionScript gives
 * nullopt for any shell other than the three.
 */
#include "cli/completion_script.h"

#include <sstream>
#include <vector>

#include "cli/command_table.h"
#include "res/text_id.h"
#include "settings/setting_table.h"

namespace trimwerk::cli {
namespace {

// The scripts are made once, at build time: their descriptions are in English.
constexpr res::Language kLanguage = res::Language::English;

// One option as the shells see it: its name, what its value is, and the words it takes.
struct OptionWords {
  std::string name;
  std::string help;
  // Set from a non-empty valueName; the scripts then treat the next word as this option's value
  // and skip it while looking for the sub-command.
  bool takesValue = false;
  WordKind kind = WordKind::Any;
  // Filled only from a ValueList; empty when the row has none, which for a Listed kind offers no
  // words.
  std::vector<std::string> values;
};

struct CommandWords {
  std::string name;
  std::string summary;
  // Only the sub-command's flag rows; every script adds the common options on its own.
  std::vector<OptionWords> options;  // its own, without the common ones
  WordKind argumentKind = WordKind::Any;
  std::vector<std::string> argumentValues;
  // False when the row has no CommandArguments; such commands get no argument branch in any of the
  // three scripts.
  bool takesArguments = false;
};

struct KeyWords {
  std::string key;
  std::vector<std::string> choices;  // empty for numbers
};

// Everything the scripts offer, gathered from the tables once.
struct Words {
  // Their order is commonOptions() order, then --help and --version, and the scripts list them in
  // that order.
  std::vector<OptionWords> common;
  std::vector<CommandWords> commands;
  std::vector<KeyWords> keys;  // the keys `set` takes
};

// A null ValueList yields an empty vector rather than a call through a null pointer.
std::vector<std::string> listed(ValueList values) {
  std::vector<std::string> words;
  if (values) {
    for (std::string_view value : values())
      words.emplace_back(value);
  }
  return words;
}

// Hidden commands are left out, and read-only settings too, since `set` cannot change them.
Words gatherWords() {
  Words words;
  for (const CommonOption& option : commonOptions()) {
    words.common.push_back({std::string(option.name),
                            commonOptionHelp(option, kLanguage),
                            !option.valueName.empty(), option.valueKind, listed(option.values)});
  }
  // CLI11's own.
  words.common.push_back(
      {"--help", helpText(res::TextId::PrintHelpMessageExit, kLanguage), false, WordKind::Any, {}});
  // Both are added by hand since they come from the parser library, not from a table row.
  words.common.push_back(
      {"--version", helpText(res::TextId::PrintVersionExit, kLanguage), false, WordKind::Any, {}});
  for (const Command& command : commands()) {
    if (command.hidden)
      continue;
    // Positional initialization follows CommandWords' member order: name, summary, options,
    // argumentKind, argumentValues, takesArguments.
    CommandWords entry{
        std::string(command.name), helpText(command.summary, kLanguage), {}, {}, {}, false};
    for (const CommandFlag& flag : command.flags) {
      entry.options.push_back({std::string(flag.name), helpText(flag.help, kLanguage),
                               !flag.valueName.empty(), flag.valueKind, listed(flag.values)});
    }
    if (command.arguments) {
      entry.takesArguments = true;
      entry.argumentKind = command.arguments->kind;
      entry.argumentValues = listed(command.arguments->allowed);
    }
    words.commands.push_back(std::move(entry));
  }
  // A setting with no choices keeps an empty list; the scripts then offer the key but no values
  // after its '='.
  for (const settings::Setting& setting : settings::allSettings()) {
    if (setting.readOnly)
      continue;
    KeyWords key{std::string(setting.key), {}};
    for (const settings::Choice& choice : setting.choices)
      key.choices.emplace_back(choice.key);
    words.keys.push_back(std::move(key));
  }
  return words;
}

// The suffix follows every word, the last one included: {"a", "b"} with "=" gives "a= b=". An
// empty vector gives an empty string.
std::string joined(const std::vector<std::string>& words, std::string_view suffix = {}) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty())
      text += ' ';
    text += word;
    text += suffix;
  }
  return text;
}

std::vector<std::string> optionNames(const std::vector<OptionWords>& options) {
  std::vector<std::string> names;
  for (const OptionWords& option : options)
    names.push_back(option.name);
  return names;
}

// --- bash ---

// The reply for an option's value, as a bash statement; empty when nothing is offered.
std::string bashValueReply(const OptionWords& option) {
  // Any and Assignment fall through to an empty reply, so bash offers nothing rather than its
  // default words.
  switch (option.kind) {
    case WordKind::Listed:
      return "_trimwerk_cli_reply -W '" + joined(option.values) + "'";
    case WordKind::File:
      return "_trimwerk_cli_reply -f";
    case WordKind::Folder:
      return "_trimwerk_cli_reply -d";
    case WordKind::Any:
    case WordKind::Assignment:
      break;
  }
  return "COMPREPLY=()";
}

// The script defines a reply helper, the main function, which finds the sub-command, answers
// option values by the previous word, then options or the sub-command's arguments, and an
// assignment helper for `set`.
std::string bashScript(const Words& words) {
  std::ostringstream s;
  s << "# bash completion for trimwerk-cli, made from its command table when it was built.\n"
       "\n"
       "# Fills COMPREPLY with compgen's words for the current word, one per line, so that file\n"
       "# names with blanks stay whole.\n"
       "_trimwerk_cli_reply() {\n"
       "  mapfile -t COMPREPLY < <(compgen \"$@\" -- \"${_trimwerk_cli_cur}\")\n"
       "}\n"
       "\n"
       "_trimwerk_cli() {\n"
       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
       "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
       "  local _trimwerk_cli_cur=$cur\n"
       "  # The word under the cursor as typed, also when '=' splits it into several.\n"
       "  local line=${COMP_LINE:0:COMP_POINT}\n"
       "  local typed=${line##*[[:space:]]}\n"
       "  local command= i\n"
       "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
       "    case ${COMP_WORDS[i]} in\n";
  // Names of every option that takes a value, common and per-command, joined into one case pattern
  // such as "--demo|--demo-state|..." so the search skips the word after each.
  std::vector<std::string> valued;
  for (const OptionWords& option : words.common) {
    if (option.takesValue)
      valued.push_back(option.name);
  }
  for (const CommandWords& command : words.commands) {
    for (const OptionWords& option : command.options) {
      if (option.takesValue)
        valued.push_back(option.name);
    }
  }
  std::string valuedPattern;
  for (const std::string& name : valued)
    valuedPattern += (valuedPattern.empty() ? "" : "|") + name;
  // Other words starting with '-' are flags and skipped; the first word that is neither becomes
  // the sub-command and ends the search.
  s << "      " << valuedPattern << ") ((i++)) ;;\n"
    << "      -*) ;;\n"
    << "      *)\n"
    << "        command=${COMP_WORDS[i]}\n"
    << "        break\n"
    << "        ;;\n"
    << "    esac\n"
    << "  done\n"
    << "  case $prev in\n";
  // Common valued options are answered by the previous word first, before the sub-command matters.
  for (const OptionWords& option : words.common) {
    if (option.takesValue)
      s << "    " << option.name << ")\n      " << bashValueReply(option) << "\n      return\n"
        << "      ;;\n";
  }
  s << "  esac\n"
    << "  case $command in\n";
  // Commands with no valued option get no branch, since nothing in them depends on the previous
  // word.
  for (const CommandWords& command : words.commands) {
    bool any = false;
    for (const OptionWords& option : command.options)
      any = any || option.takesValue;
    if (!any)
      continue;
    s << "    " << command.name << ")\n      case $prev in\n";
    for (const OptionWords& option : command.options) {
      if (option.takesValue)
        s << "        " << option.name << ")\n          " << bashValueReply(option)
          << "\n          return\n          ;;\n";
    }
    s << "      esac\n      ;;\n";
  }
  std::vector<std::string> commandNames;
  for (const CommandWords& command : words.commands)
    commandNames.push_back(command.name);
  // With no sub-command yet, command names and common options are offered together.
  s << "  esac\n"
    << "  if [[ -z $command ]]; then\n"
    << "    _trimwerk_cli_reply -W '" << joined(commandNames) << " "
    << joined(optionNames(words.common)) << "'\n"
    << "    return\n"
    << "  fi\n"
    << "  if [[ $cur == -* ]]; then\n"
    << "    local options=\n"
    << "    case $command in\n";
  // After a sub-command, a word starting with '-' gets that command's own options followed by the
  // common ones.
  for (const CommandWords& command : words.commands) {
    if (!command.options.empty())
      s << "      " << command.name << ") options='" << joined(optionNames(command.options))
        << "' ;;\n";
  }
  s << "    esac\n"
    << "    _trimwerk_cli_reply -W \"$options " << joined(optionNames(words.common)) << "\"\n"
    << "    return\n"
    << "  fi\n"
    << "  case $command in\n";
  // Otherwise the sub-command's argument kind decides; commands without arguments fall out of the
  // case and COMPREPLY stays empty.
  for (const CommandWords& command : words.commands) {
    if (!command.takesArguments)
      continue;
    s << "    " << command.name << ")\n";
    switch (command.argumentKind) {
      case WordKind::File:
        s << "      _trimwerk_cli_reply -f\n";
        break;
      case WordKind::Folder:
        s << "      _trimwerk_cli_reply -d\n";
        break;
      case WordKind::Listed:
        s << "      _trimwerk_cli_reply -W '" << joined(command.argumentValues) << "'\n";
        break;
      case WordKind::Assignment:
        s << "      _trimwerk_cli_assignment \"$typed\"\n";
        break;
      case WordKind::Any:
        s << "      COMPREPLY=()\n";
        break;
    }
    s << "      ;;\n";
  }
  // The assignment helper: before '=', keys with their '=' and no trailing space so the value can
  // follow; after it, the key's choices. An error from compopt is discarded.
  s << "  esac\n"
       "}\n"
       "\n"
       "# KEY=VALUE: the keys with their '=', then the choices of the key before it.\n"
       "_trimwerk_cli_assignment() {\n"
       "  local typed=$1\n"
       "  if [[ $typed != *=* ]]; then\n"
       "    _trimwerk_cli_cur=$typed\n"
       "    _trimwerk_cli_reply -W '"
    << joined(
           [&] {
             // Just the key names; joined with "=" as suffix they become "key=" words.
             std::vector<std::string> keys;
             for (const KeyWords& key : words.keys)
               keys.push_back(key.key);
             return keys;
           }(),
           "=")
    << "'\n"
       "    compopt -o nospace 2>/dev/null\n"
       "    return\n"
       "  fi\n"
       "  local key=${typed%%=*} choices=\n"
       "  case $key in\n";
  // Keys without choices get no branch, so choices stays empty and nothing is offered after their
  // '='.
  for (const KeyWords& key : words.keys) {
    if (!key.choices.empty())
      s << "    " << key.key << ") choices='" << joined(key.choices) << "' ;;\n";
  }
  // ${typed#*=} is what follows the first '='. When '=' is not a word break, the current word
  // holds "key=", so each reply gets "key=" put before it.
  s << "  esac\n"
       "  _trimwerk_cli_cur=${typed#*=}\n"
       "  _trimwerk_cli_reply -W \"$choices\"\n"
       "  # Where '=' does not split words, the reply replaces the whole word.\n"
       "  if [[ $COMP_WORDBREAKS != *=* ]]; then\n"
       "    COMPREPLY=(\"${COMPREPLY[@]/#/$key=}\")\n"
       "  fi\n"
       "}\n"
       "\n"
       "complete -F _trimwerk_cli trimwerk-cli\n";
  return s.str();
}

// --- zsh ---

// Text inside zsh's single quotes: a quote ends, is escaped, and starts again.
std::string zshQuoted(std::string_view text) {
  // A single quote becomes '\'' : for it's the result is 'it'\''s'.
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Any and Assignment only show a "value" hint in zsh and offer no words.
std::string zshValueAction(const OptionWords& option) {
  switch (option.kind) {
    case WordKind::Listed:
      return "compadd -- " + joined(option.values);
    case WordKind::File:
      return "_files";
    case WordKind::Folder:
      return "_files -/";
    case WordKind::Any:
    case WordKind::Assignment:
      break;
  }
  return "_message value";
}

// Same plan as bash, written as a #compdef function body using zsh's words array, PREFIX and
// compadd.
std::string zshScript(const Words& words) {
  std::ostringstream s;
  s << "#compdef trimwerk-cli\n"
       "# zsh completion for trimwerk-cli, made from its command table when it was built.\n"
       "\n"
       "local -a commands\n"
       "commands=(\n";
  // _describe splits each entry at ':', so colons in a summary get a backslash; the search resumes
  // at at + 2 to step over the inserted backslash and the colon. "a:b" becomes "a\:b".
  for (const CommandWords& command : words.commands) {
    std::string summary = command.summary;
    for (std::size_t at = summary.find(':'); at != std::string::npos;
         at = summary.find(':', at + 2))
      summary.insert(at, "\\");
    s << "  " << zshQuoted(command.name + ":" + summary) << "\n";
  }
  // zsh's words is 1-based with the program name at words[1], so the search starts at 2 and stops
  // before CURRENT, the word being completed.
  s << ")\n"
       "local command= i\n"
       "for ((i = 2; i < CURRENT; i++)); do\n"
       "  case $words[i] in\n";
  std::string valuedPattern;
  for (const OptionWords& option : words.common) {
    if (option.takesValue)
      valuedPattern += (valuedPattern.empty() ? "" : "|") + option.name;
  }
  for (const CommandWords& command : words.commands) {
    for (const OptionWords& option : command.options) {
      if (option.takesValue)
        valuedPattern += "|" + option.name;
    }
  }
  s << "    " << valuedPattern << ") ((i++)) ;;\n"
    << "    -*) ;;\n"
    << "    *) command=$words[i]; break ;;\n"
    << "  esac\n"
    << "done\n"
    << "local prev=$words[CURRENT-1]\n"
    << "case $prev in\n";
  // Common valued options answer unconditionally; per-command ones below check the found
  // sub-command first, because they share one case on the previous word.
  for (const OptionWords& option : words.common) {
    if (option.takesValue)
      s << "  " << option.name << ") " << zshValueAction(option) << "; return ;;\n";
  }
  for (const CommandWords& command : words.commands) {
    for (const OptionWords& option : command.options) {
      if (option.takesValue)
        s << "  " << option.name << ") [[ $command == " << command.name << " ]] && { "
          << zshValueAction(option) << "; return; } ;;\n";
    }
  }
  // No sub-command yet: a dash prefix gets the common options, anything else the described
  // sub-commands.
  s << "esac\n"
    << "if [[ -z $command ]]; then\n"
    << "  if [[ $PREFIX == -* ]]; then\n"
    << "    compadd -- " << joined(optionNames(words.common)) << "\n"
    << "  else\n"
    << "    _describe -t commands 'trimwerk-cli sub-command' commands\n"
    << "  fi\n"
    << "  return\n"
    << "fi\n"
    << "if [[ $PREFIX == -* ]]; then\n"
    << "  case $command in\n";
  for (const CommandWords& command : words.commands) {
    if (!command.options.empty())
      s << "    " << command.name << ") compadd -- " << joined(optionNames(command.options))
        << " ;;\n";
  }
  s << "  esac\n"
    << "  compadd -- " << joined(optionNames(words.common)) << "\n"
    << "  return\n"
    << "fi\n"
    << "case $command in\n";
  for (const CommandWords& command : words.commands) {
    if (!command.takesArguments)
      continue;
    s << "  " << command.name << ")\n";
    switch (command.argumentKind) {
      case WordKind::File:
        s << "    _files\n";
        break;
      case WordKind::Folder:
        s << "    _files -/\n";
        break;
      case WordKind::Listed:
        s << "    compadd -- " << joined(command.argumentValues) << "\n";
        break;
      // After '=', compset -P strips "key=" from PREFIX so the choices are matched against the
      // value alone; before it, compadd -S = adds each key with '=' as its suffix.
      case WordKind::Assignment:
        s << "    if [[ $PREFIX == *=* ]]; then\n"
             "      local key=${PREFIX%%=*}\n"
             "      compset -P '*='\n"
             "      case $key in\n";
        for (const KeyWords& key : words.keys) {
          if (!key.choices.empty())
            s << "        " << key.key << ") compadd -- " << joined(key.choices) << " ;;\n";
        }
        s << "      esac\n"
             "    else\n"
             "      compadd -S = -- ";
        // Keys separated by single spaces, with none after the last one.
        for (const KeyWords& key : words.keys)
          s << key.key << (&key == &words.keys.back() ? "" : " ");
        s << "\n"
             "    fi\n";
        break;
      case WordKind::Any:
        break;
    }
    s << "    ;;\n";
  }
  s << "esac\n";
  return s.str();
}

// --- fish ---

std::string fishQuoted(std::string_view text) {
  // Inside fish single quotes only the quote and the backslash need a backslash before them.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string fishOption(const OptionWords& option, const std::string& condition) {
  std::string line = "complete -c trimwerk-cli";
  if (!condition.empty())
    line += " -n " + fishQuoted(condition);
  // fish's -l takes the long name without its leading "--", hence substr(2).
  line += " -l " + option.name.substr(2);
  // Valued options get -x (a value, no files) or -r -F (a value that may be a file); Folder offers
  // directories through a command substitution.
  if (option.takesValue) {
    switch (option.kind) {
      case WordKind::Listed:
        line += " -x -a " + fishQuoted(joined(option.values));
        break;
      case WordKind::File:
        line += " -r -F";
        break;
      case WordKind::Folder:
        line += " -x -a " + fishQuoted("(__fish_complete_directories)");
        break;
      case WordKind::Any:
      case WordKind::Assignment:
        line += " -x";
        break;
    }
  }
  return line + " -d " + fishQuoted(option.help) + "\n";
}

// The first line turns off fish's file completion for the whole command; only File arguments and
// options turn it back on with -F.
std::string fishScript(const Words& words) {
  std::ostringstream s;
  std::vector<std::string> commandNames;
  for (const CommandWords& command : words.commands)
    commandNames.push_back(command.name);
  s << "# fish completion for trimwerk-cli, made from its command table when it was built.\n"
       "\n"
       "complete -c trimwerk-cli -f\n";
  for (const OptionWords& option : words.common)
    s << fishOption(option, "");
  // Sub-command names are offered only until any of them has been seen on the line.
  const std::string noCommand = "not __fish_seen_subcommand_from " + joined(commandNames);
  for (const CommandWords& command : words.commands) {
    s << "complete -c trimwerk-cli -n " << fishQuoted(noCommand) << " -a " << command.name << " -d "
      << fishQuoted(command.summary) << "\n";
  }
  // Each sub-command's options and argument words apply only once that sub-command has been seen.
  for (const CommandWords& command : words.commands) {
    const std::string condition = "__fish_seen_subcommand_from " + command.name;
    for (const OptionWords& option : command.options)
      s << fishOption(option, condition);
    if (!command.takesArguments)
      continue;
    std::string line = "complete -c trimwerk-cli -n " + fishQuoted(condition);
    switch (command.argumentKind) {
      case WordKind::File:
        s << line << " -F\n";
        break;
      case WordKind::Folder:
        s << line << " -a " << fishQuoted("(__fish_complete_directories)") << "\n";
        break;
      case WordKind::Listed:
        s << line << " -a " << fishQuoted(joined(command.argumentValues)) << "\n";
        break;
      case WordKind::Assignment: {
        // Whole words: "battery-type=lipo" completes what is typed of it.
        std::vector<std::string> assignments;
        // A key without choices is offered as "key=" alone; a key with choices as one whole word
        // per choice.
        for (const KeyWords& key : words.keys) {
          if (key.choices.empty())
            assignments.push_back(key.key + "=");
          for (const std::string& choice : key.choices)
            assignments.push_back(key.key + "=" + choice);
        }
        s << line << " -a " << fishQuoted(joined(assignments)) << "\n";
        break;
      }
      case WordKind::Any:
        break;
    }
  }
  return s.str();
}

}  // namespace

// The words are gathered on every call, also for a shell name that ends in nullopt.
std::optional<std::string> completionScript(std::string_view shell) {
  const Words words = gatherWords();
  if (shell == "bash")
    return bashScript(words);
  if (shell == "zsh")
    return zshScript(words);
  if (shell == "fish")
    return fishScript(words);
  return std::nullopt;
}

}  // namespace trimwerk::cli
