#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "cli/exit_codes.h"
#include "program_version.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"

namespace trimwerk::cli {
namespace {

std::vector<std::string> asStrings(std::span<const std::string_view> views) {
  return std::vector<std::string>(views.begin(), views.end());
}

std::string footer() {
  std::ostringstream text;
  text << "\nDemonstration presets (--demo):\n";
  for (std::string_view name : sim::demoPresetNames()) {
    text << "  " << name << std::string(name.size() < 12 ? 12 - name.size() : 1, ' ')
         << sim::demoPresetSummary(name) << '\n';
  }
  text << "\nExit codes:\n"
          "  0  done\n"
          "  1  wrong usage\n"
          "  2  no adapter, no ESC ready, or its settings could not be read\n"
          "  3  a value or file refused (nothing written)\n"
          "  4  the write failed (the message names the backup)\n"
          "  5  the verification found a difference\n"
          "  6  the adapter is busy or not accessible\n"
          " 70  an internal error stopped the run (read the ESC again)\n"
          "\nSee trimwerk-cli(1) and docs/cli.md for examples.\n";
  return text.str();
}

void addDryRun(CLI::App& command, CliRequest& request) {
  command.add_flag("--dry-run", request.dryRun,
                   "Only show the changes; send no write command to the ESC.");
}

void addAllowOutOfRange(CLI::App& command, CliRequest& request) {
  command.add_flag("--allow-out-of-range", request.allowOutOfRange,
                   "Write a file even though values in it lie outside the ranges of the ESC's "
                   "family (a backup of an ESC set up by other means may hold such values).");
}

}  // namespace

ParsedCommandLine parseCliArguments(const std::vector<std::string>& arguments) {
  CliRequest request;
  CLI::App app{
      "trimwerk-cli reads, compares and writes the settings of the speed controllers (ESCs) "
      "behind a WAVEPUCK or TUNE-CUBE USB programming adapter. Without --demo it uses the real "
      "adapter.",
      "trimwerk-cli"};
  app.set_version_flag("--version", std::string("trimwerk-cli ") + kProgramVersion);
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(footer());

  auto* demo = app.add_option("--demo", request.demoPreset,
                              "Use a simulated adapter and ESC instead of USB.")
                   ->type_name("PRESET")
                   ->check(CLI::IsMember(asStrings(sim::demoPresetNames())));
  app.add_option("--demo-state", request.demoState,
                 "Keep the simulated device in this JSON file: read when it exists (else made "
                 "from the preset), rewritten after every write.")
      ->type_name("FILE")
      ->needs(demo);
  app.add_option("--demo-fault", request.demoFault,
                 "Make the simulated adapter fail during the next write: unplug-after-erase, "
                 "corrupt-write or no-reply-to-data.")
      ->type_name("KIND")
      ->check(CLI::IsMember(asStrings(sim::demoFaultNames())))
      ->needs(demo);
  app.add_option("--trace", request.traceFile,
                 "Write every report exchanged with the adapter to FILE, one line each.")
      ->type_name("FILE");
  app.add_option("--backup-dir", request.backupDir,
                 "The backup folder (default: " +
                     std::string(settings::defaultBackupFolderTexts().spelled) + ").")
      ->type_name("DIR");
  app.add_flag("--json", request.json, "Print one JSON document on standard output.");
  app.add_option("--lang", request.language,
                 "Messages in English or German (default: the user's interface language).")
      ->type_name("en|de")
      ->check(CLI::IsMember({"en", "de"}));

  auto* info = app.add_subcommand(
      "info", "Show the adapter, its mode and versions, the ESC and its settings block.");
  auto* show =
      app.add_subcommand("show", "Show every setting of the connected ESC, or of a settings file.");
  show->add_option("FILE", request.files, "A settings file to show instead of the ESC.")
      ->expected(0, 1);
  show->add_flag("--all", request.all, "Also show the hidden and opaque values.");
  auto* save = app.add_subcommand("save", "Save the ESC's settings as a settings file.");
  save->add_option("FILE", request.files, "The file to write.")->required()->expected(1);
  auto* write = app.add_subcommand(
      "write",
      "Write a settings file to the ESC (same ESC type and block form), with a backup "
      "first and verification after.");
  write->add_option("FILE", request.files, "The settings file.")->required()->expected(1);
  addDryRun(*write, request);
  addAllowOutOfRange(*write, request);
  auto* set = app.add_subcommand(
      "set",
      "Change settings by key, with the window's ranges, and write them. A value is a number with "
      "at most the setting's unit after it, or a choice's key; the battery type is set before its "
      "cut-off, whatever the order.");
  set->add_option("KEY=VALUE", request.assignments,
                  "For example gear-ratio=3.5 battery-type=lipo timing=fix fix-timing=12. Each key "
                  "at most once.")
      ->required()
      ->expected(1, -1);
  addDryRun(*set, request);
  auto* defaults = app.add_subcommand(
      "defaults",
      "Load the defaults for a model type, as the window's Load defaults does, and "
      "write them.");
  defaults->add_option("MODEL", request.model, "sail-plane, sports-plane, helicopter or rc-car.")
      ->required()
      ->check(
          CLI::IsMember(std::vector<std::string>(std::begin(kModelNames), std::end(kModelNames))));
  addDryRun(*defaults, request);
  auto* diff =
      app.add_subcommand("diff", "Compare a settings file with the ESC, or two settings files.");
  diff->add_option("FILES", request.files, "A [B]: with one file, the ESC is the second side.")
      ->required()
      ->expected(1, 2);
  auto* backups =
      app.add_subcommand("backups", "List the backups of the connected ESC's type, newest first.");
  backups->add_flag("--all", request.all, "List every backup, without asking the adapter.");
  auto* restore = app.add_subcommand(
      "restore", "Write a backup back to the ESC (a file, or the newest of its type).");
  auto* restoreFile =
      restore->add_option("FILE", request.files, "The backup file to write.")->expected(0, 1);
  auto* latest =
      restore->add_flag("--latest", request.latest, "The newest backup of the ESC's type.");
  restoreFile->excludes(latest);
  addDryRun(*restore, request);
  addAllowOutOfRange(*restore, request);
  auto* watch = app.add_subcommand(
      "watch", "Print adapter arrivals and removals as they happen, until interrupted.");

  std::vector<const char*> argv{"trimwerk-cli"};
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(error, out, err);
    return ImmediateExit{code == 0 ? kExitDone : kExitUsage, out.str(), err.str()};
  }

  for (CLI::App* command :
       {info, show, save, write, set, defaults, diff, backups, restore, watch}) {
    if (command->parsed())
      request.command = command->get_name();
  }
  if (request.command == "restore" && request.files.empty() && !request.latest) {
    return ImmediateExit{kExitUsage, "",
                         "restore: name a backup FILE or give --latest\nRun with --help for more "
                         "information.\n"};
  }
  return request;
}

}  // namespace trimwerk::cli
