// The sub-commands that write to the ESC: write, set, defaults and restore. Each builds the block
// it wants the ESC to hold, shows what would change, and stores it with the safe store unless the
// run is a dry run.
#include <algorithm>

#include "cli/command_run.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/file_access.h"
#include "cli/settings_report.h"
#include "cli/store_block.h"
#include "params/checksum.h"
#include "params/model_defaults.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"

namespace trimwerk::cli {
namespace {

const char* outcomeName(link::StoreOutcome outcome) {
  switch (outcome) {
    case link::StoreOutcome::Stored:
      return "stored";
    case link::StoreOutcome::Refused:
      return "refused";
    case link::StoreOutcome::BackupFailed:
      return "backup-failed";
    case link::StoreOutcome::WriteFailed:
      return "write-failed";
    case link::StoreOutcome::Mismatch:
      return "mismatch";
  }
  return "refused";
}

// Shows the changes from the ESC's block to `target` and stores `target` (unless it is a dry run
// or nothing changes).
int storeChanges(CommandRun& run, DeviceLink& link, params::EscParameterBlock target) {
  link::ProgramState& state = link.state();
  const params::EscType type = params::EscType::fromTypeCode(state.session.escTypeCode());
  storeChecksum(target);
  const auto differences = settings::blockDifferences(state.block, target, type, run.lookup());
  run.json["dryRun"] = run.request.dryRun;
  run.json["differences"] = differencesJson(differences);
  run.json["backup"] = nullptr;
  if (differences.empty()) {
    run.json["outcome"] = "unchanged";
    run.tell(21011);
    return kExitDone;
  }
  if (run.textOutput()) {
    run.out << utf8(run.strings.load(21009)) << '\n';
    printDifferences(run, differences, utf8(run.strings.load(21024)),
                     utf8(run.strings.load(21025)));
  }
  if (run.request.dryRun) {
    run.json["outcome"] = "dry-run";
    run.tell(21010);
    return kExitDone;
  }

  state.block = target;
  // The block is whole and valid now (a file, a backup or defaults), also for an ESC whose own
  // settings were missing.
  state.blockValid = true;
  state.settingsMissing = false;
  run.holdSignals();
  const link::StoreReport report = storeBlock(link.context());
  run.json["outcome"] = outcomeName(report.outcome);
  if (!report.backup.empty())
    run.json["backup"] = report.backup.string();
  run.json["mismatches"] = differencesJson(report.mismatches);
  const std::u16string backup = link::utf16FromUtf8(report.backup.string());
  switch (report.outcome) {
    case link::StoreOutcome::Stored:
      break;
    case link::StoreOutcome::Refused:
    case link::StoreOutcome::BackupFailed:
      run.tellError(21000);
      break;
    case link::StoreOutcome::WriteFailed:
      run.tellError(21012, {std::u16string_view(backup)});
      break;
    case link::StoreOutcome::Mismatch:
      run.tellError(21013, {std::u16string_view(backup)});
      break;
  }
  return exitCodeFor(report.outcome);
}

int refusedNothingWritten(CommandRun& run) {
  run.tellError(21000);
  return kExitRefused;
}

int writeFile(CommandRun& run, DeviceLink& link, const std::string& path,
              const settings::SettingsFile& file) {
  if (!fitsConnectedEsc(run, path, file, link.state()))
    return refusedNothingWritten(run);
  run.json["file"] = path;
  return storeChanges(run, link, file.block);
}

// Applies one KEY=VALUE to `block`; tells the user and returns false when it is refused.
bool applyAssignment(CommandRun& run, const std::string& assignment,
                     params::EscParameterBlock& block, params::EscType type) {
  const std::u16string assignment16 = link::utf16FromUtf8(assignment);
  const auto equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) {
    run.tellError(21002, {std::u16string_view(assignment16)});
    return false;
  }
  const std::string key = assignment.substr(0, equals);
  const std::u16string key16 = link::utf16FromUtf8(key);
  const std::u16string value16 = link::utf16FromUtf8(assignment.substr(equals + 1));
  const settings::Setting* setting = settings::findSetting(key);
  if (!setting) {
    run.tellError(21001, {std::u16string_view(key16)});
    return false;
  }
  const settings::SetResult result = settings::setFromText(*setting, value16, block, type);
  switch (result.outcome) {
    case settings::SetOutcome::Stored:
      return true;
    case settings::SetOutcome::NotServed:
      run.tellError(21003, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::NotInForm:
      run.tellError(21004, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::ReadOnly:
      run.tellError(21005, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::NotAValue:
    case settings::SetOutcome::OutOfRange:
    case settings::SetOutcome::NotEven:
      run.tellError(21006, {std::u16string_view(key16), std::u16string_view(value16),
                            std::u16string_view(result.range)});
      return false;
  }
  return false;
}

}  // namespace

int runWrite(CommandRun& run) {
  const std::string& path = run.request.files.front();
  const auto file = readFileOrTell(run, path);
  if (!file)
    return refusedNothingWritten(run);
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link, true); code != kExitDone)
    return code;
  return writeFile(run, *link, path, *file);
}

int runSet(CommandRun& run) {
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link); code != kExitDone)
    return code;
  const params::EscType type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
  params::EscParameterBlock target = link->state().block;
  // Every assignment is looked at, so that one run names every refused value.
  bool allStored = true;
  for (const std::string& assignment : run.request.assignments)
    allStored = applyAssignment(run, assignment, target, type) && allStored;
  if (!allStored)
    return refusedNothingWritten(run);
  return storeChanges(run, *link, target);
}

int runDefaults(CommandRun& run) {
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link, true); code != kExitDone)
    return code;
  const auto* name = std::find(std::begin(kModelNames), std::end(kModelNames), run.request.model);
  const auto modelType = static_cast<params::ModelType>(name - std::begin(kModelNames) + 1);
  const link::AdapterSession& session = link->state().session;
  params::EscParameterBlock target = link->state().block;
  const params::DefaultsRoutine routine =
      applyDefaultsFor(target, modelType, session.escTypeCode(), session.escFirmwareVersion());
  run.json["model"] = run.request.model;
  if (routine == params::DefaultsRoutine::None) {
    run.tellError(21020);
    return refusedNothingWritten(run);
  }
  return storeChanges(run, *link, target);
}

int runRestore(CommandRun& run) {
  std::unique_ptr<DeviceLink> link;
  if (!run.request.files.empty()) {
    const std::string& path = run.request.files.front();
    const auto file = readFileOrTell(run, path);
    if (!file)
      return refusedNothingWritten(run);
    if (int code = run.connectEsc(link, true); code != kExitDone)
      return code;
    return writeFile(run, *link, path, *file);
  }

  const std::filesystem::path folder = run.backupFolder();
  if (folder.empty()) {
    run.tellError(21022);
    return kExitUsage;
  }
  if (int code = run.connectEsc(link, true); code != kExitDone)
    return code;
  const params::EscType type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
  // The newest backup that holds what the ESC held before a write; files of unsaved changes
  // never were in the ESC.
  for (const settings::BackupEntry& entry : settings::listBackups(folder, type)) {
    if (!entry.unsaved)
      return writeFile(run, *link, entry.path.string(), entry.file);
  }
  const std::u16string folder16 = link::utf16FromUtf8(folder.string());
  run.tellError(21017, {std::u16string_view(folder16)});
  return refusedNothingWritten(run);
}

}  // namespace trimwerk::cli
