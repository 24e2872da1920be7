// trimwerk-cli's command line: the sub-command, its arguments and the common options.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "res/string_table.h"

namespace trimwerk::cli {

struct CliRequest {
  std::string command;  // the name of a row of the command table (commands())

  // Common options.
  std::optional<std::string> demoPreset;  // --demo PRESET: the simulated adapter instead of USB
  std::optional<std::string> demoState;   // --demo-state FILE
  std::optional<std::string> demoFault;   // --demo-fault KIND
  std::optional<std::string> traceFile;   // --trace FILE
  std::optional<std::string> backupDir;   // --backup-dir DIR
  std::optional<std::string> language;    // --lang en|de
  bool json = false;                      // --json
  bool quiet = false;                     // --quiet: only error messages on standard error
  bool verbose = false;                   // --verbose: also what the tool does on the way

  // The sub-command's own.
  std::vector<std::string> files;        // show [FILE], save FILE, write FILE, diff A [B], restore
  std::vector<std::string> assignments;  // set KEY=VALUE...
  std::string model;                     // defaults MODEL
  bool all = false;                      // show --all, backups --all
  bool dryRun = false;                   // write, set, defaults, restore
  bool latest = false;                   // restore --latest
  bool allowOutOfRange = false;          // write, restore: values outside the family's ranges
  std::optional<std::string> from;       // set --from FILE|-: key=value lines
  std::optional<std::string> family;     // keys --family orca|talon|vesta
  std::optional<std::string> size;       // keys --size N
  std::string topic;                     // help [COMMAND]
  std::string shell;                     // completion bash|zsh|fish
};

// --help, --version and usage errors: what to print, and the exit code.
struct ImmediateExit {
  int exitCode = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

using ParsedCommandLine = std::variant<CliRequest, ImmediateExit>;

// `arguments` without the program name. The help is in `interfaceLanguage` unless --lang names
// another.
ParsedCommandLine parseCliArguments(const std::vector<std::string>& arguments,
                                    res::Language interfaceLanguage = res::Language::English);

}  // namespace trimwerk::cli
