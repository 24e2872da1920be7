// What every sub-command works with: the request, the strings in the user's language, the console,
// standard output, the --json document and the way to the ESC.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "cli/console_window.h"
#include "cli/device_link.h"
#include "link/message_text.h"
#include "link/signal_hold.h"
#include "res/text_id.h"
#include "settings/setting_values.h"

namespace trimwerk::cli {

using Json = nlohmann::ordered_json;

class CommandRun {
 public:
  CommandRun(const CliRequest& request, const res::StringTable& strings, ConsoleWindow& console,
             std::ostream& out, Json& json, const CliEnvironment& environment);

  const CliRequest& request;
  const res::StringTable& strings;
  ConsoleWindow& console;
  std::ostream& out;  // text output; nothing goes here with --json
  Json& json;         // the --json document's command members
  const CliEnvironment& environment;

  bool textOutput() const { return !request.json; }

  // Opens the link and connects; `link` is set whenever the transport could be opened. Returns 0
  // with a ready ESC, else the exit code (the user has been told why). An ESC whose settings are
  // missing or damaged counts as ready for the commands that give it new ones.
  int connectEsc(std::unique_ptr<DeviceLink>& link, bool settingsMayBeMissing = false);
  // Opens the transport only (for watch). Returns 0, else the exit code.
  int openLink(std::unique_ptr<DeviceLink>& link);

  // A text of the string table with its conversions filled in.
  std::u16string text(res::TextId id,
                      std::initializer_list<link::TextArgument> arguments = {}) const;
  void tell(res::TextId id, std::initializer_list<link::TextArgument> arguments = {},
            link::MessageIcon icon = link::MessageIcon::Information);
  void tellError(res::TextId id, std::initializer_list<link::TextArgument> arguments = {}) {
    tell(id, arguments, link::MessageIcon::Error);
  }

  settings::TextLookup lookup() const;

  // --backup-dir, else the default folder; empty when there is none.
  std::filesystem::path backupFolder() const;
  std::chrono::system_clock::time_point now() const;

  // From a store on, the requests to end the run (Ctrl+C, SIGTERM, a closed terminal) wait until
  // its outcome is told and the JSON document is written; runCli then ends the run as they ask.
  void holdSignals() {
    if (!signalHold)
      signalHold.emplace();
  }
  std::optional<link::SignalHold> signalHold;

  // Everything on standard input, at most `maxBytes`; nullopt after telling the user when it
  // holds more, or when it was read already (there is only one).
  std::optional<std::string> readStandardInput(std::size_t maxBytes);

 private:
  bool standardInputTaken_ = false;
};

// `-` in place of a file: standard input or output.
inline bool isStandardStream(const std::string& path) {
  return path == "-";
}

int runInfo(CommandRun& run);
int runShow(CommandRun& run);
int runSave(CommandRun& run);
int runDiff(CommandRun& run);
int runBackups(CommandRun& run);
int runWrite(CommandRun& run);
int runSet(CommandRun& run);
int runDefaults(CommandRun& run);
int runRestore(CommandRun& run);
int runWatch(CommandRun& run);
int runKeys(CommandRun& run);

}  // namespace trimwerk::cli
