// The sub-commands that write to the ESC: write, set, defaults and restore. Each builds the block
// it wants the ESC to hold, shows what would change, and stores it with the safe store unless the
// run is a dry run.
#include <algorithm>

#include "cli/command_run.h"
#include "cli/command_table.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/file_access.h"
#include "cli/json_path.h"
#include "cli/settings_report.h"
#include "cli/shell_word.h"
#include "cli/store_block.h"
#include "link/out_of_range_question.h"
#include "link/take_into_window.h"
#include "params/checksum.h"
#include "params/model_defaults.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"
#include "settings/file_system.h"
#include "settings/range_check.h"
#include "settings/utf8_path.h"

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
    run.tell(res::TextId::AlreadyHeld);
    return kExitDone;
  }
  // --quiet leaves out the list unless it is what was asked for (a dry run).
  if (run.textOutput() && (!run.request.quiet || run.request.dryRun)) {
    run.out << utf8(run.strings.load(res::TextId::ChangesToStore)) << '\n';
    printDifferences(run, differences, utf8(run.strings.load(res::TextId::InTheEsc)),
                     utf8(run.strings.load(res::TextId::ToStore)));
  }
  if (run.request.dryRun) {
    run.json["outcome"] = "dry-run";
    run.tell(res::TextId::DryRun);
    return kExitDone;
  }

  // The block is whole and valid now (a file, a backup or defaults), also for an ESC whose own
  // settings were missing.
  link::takeIntoWindow(state, target);
  run.holdSignals();
  const link::StoreReport report = storeBlock(link.context());
  run.json["outcome"] = outcomeName(report.outcome);
  if (!report.backup.empty())
    putPath(run.json, "backup", settings::utf8Path(report.backup));
  run.json["mismatches"] = differencesJson(report.mismatches);
  // The way back names exactly the backup made before this write, and the command that writes it.
  const std::u16string backup = link::utf16FromUtf8(settings::utf8Path(report.backup));
  const std::u16string restoreWord = link::utf16FromUtf8(shellWord(settings::utf8Path(report.backup)));
  const bool backedUp = !report.backup.empty();
  switch (report.outcome) {
    case link::StoreOutcome::Stored:
      break;
    case link::StoreOutcome::Refused:
    case link::StoreOutcome::BackupFailed:
      run.tellError(res::TextId::NothingWritten);
      break;
    case link::StoreOutcome::WriteFailed:
      if (backedUp)
        run.tellError(res::TextId::WriteFailedRestoreBackup,
                      {std::u16string_view(backup), std::u16string_view(restoreWord)});
      else
        run.tellError(res::TextId::WriteFailedNoBackup);
      break;
    case link::StoreOutcome::Mismatch:
      if (backedUp)
        run.tellError(res::TextId::ReadBackDiffersRestoreBackup,
                      {std::u16string_view(backup), std::u16string_view(restoreWord)});
      else
        run.tellError(res::TextId::ReadBackDiffersNoBackup);
      break;
  }
  // Without a backup folder no run can write: that is the command line's or the environment's to
  // mend (--backup-dir, HOME), as for the commands that list or restore backups.
  if (report.outcome == link::StoreOutcome::BackupFailed && state.backupFolder.empty())
    return kExitUsage;
  return exitCodeFor(report.outcome);
}

int refusedNothingWritten(CommandRun& run) {
  run.tellError(res::TextId::NothingWritten);
  return kExitRefused;
}

// Whether the file's values lie within the family's ranges, or the user said to write them all
// the same. Tells which do not, and lists them in the JSON document.
bool withinRangesOrAllowed(CommandRun& run, const std::string& path,
                           const settings::SettingsFile& file) {
  const auto found = settings::outOfRangeSettings(file.block, file.esc.type());
  if (found.empty())
    return true;
  Json list = Json::array();
  for (const settings::OutOfRangeSetting& entry : found) {
    list.push_back(Json{{"key", std::string(entry.setting->key)},
                        {"value", valueJson(*entry.setting, entry.raw)},
                        {"raw", entry.raw},
                        {"text", utf8(entry.value)},
                        {"range", utf8(entry.range)}});
  }
  run.json["outOfRange"] = list;
  const std::u16string path16 = shownPath(run, path);
  const std::u16string text =
      link::outOfRangeText(run.strings, path16, found, link::SettingName::Key);
  if (run.request.allowOutOfRange) {
    run.console.tell(text, link::MessageIcon::Information);
    return true;
  }
  run.console.tell(text, link::MessageIcon::Error);
  run.tellError(res::TextId::OutOfRangeNeedsOption);
  return false;
}

int writeFile(CommandRun& run, DeviceLink& link, const std::string& path,
              const settings::SettingsFile& file) {
  if (!fitsConnectedEsc(run, path, file, link.state()))
    return refusedNothingWritten(run);
  putPath(run.json, "file", path);
  if (!withinRangesOrAllowed(run, path, file))
    return refusedNothingWritten(run);
  return storeChanges(run, link, file.block);
}

// One KEY=VALUE of `set`, taken apart.
struct Assignment {
  std::string text;  // as typed
  std::string key;   // empty when the text is no KEY=VALUE
  std::string value;
  const settings::Setting* setting = nullptr;  // null for an unknown key
};

Assignment splitAssignment(const std::string& text) {
  Assignment assignment{text, {}, {}, nullptr};
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    return assignment;
  assignment.key = text.substr(0, equals);
  assignment.value = text.substr(equals + 1);
  assignment.setting = settings::findSetting(assignment.key);
  return assignment;
}

// The first key given twice, or null: which of two values was meant is not for the tool to guess.
const Assignment* repeatedKey(const std::vector<Assignment>& assignments) {
  for (auto it = assignments.begin(); it != assignments.end(); ++it) {
    if (it->key.empty())
      continue;
    const auto same = [&it](const Assignment& other) { return other.key == it->key; };
    if (std::find_if(std::next(it), assignments.end(), same) != assignments.end())
      return &*it;
  }
  return nullptr;
}

// Applies one KEY=VALUE to `block`, with the command line's strict value forms; tells the user
// and returns false when it is refused.
bool applyAssignment(CommandRun& run, const Assignment& assignment,
                     params::EscParameterBlock& block, params::EscType type) {
  if (assignment.key.empty()) {
    const std::u16string assignment16 = link::utf16FromUtf8(assignment.text);
    run.tellError(res::TextId::NotKeyValue, {std::u16string_view(assignment16)});
    return false;
  }
  const std::u16string key16 = link::utf16FromUtf8(assignment.key);
  const std::u16string value16 = link::utf16FromUtf8(assignment.value);
  const settings::Setting* setting = assignment.setting;
  if (!setting) {
    run.tellError(res::TextId::UnknownSetting, {std::u16string_view(key16)});
    return false;
  }
  const settings::SetResult result =
      settings::setFromText(*setting, value16, block, type, settings::TextRules::Strict);
  switch (result.outcome) {
    case settings::SetOutcome::Stored:
      return true;
    case settings::SetOutcome::NotServed:
      run.tellError(res::TextId::SettingNotInFamily, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::NotInForm:
      run.tellError(res::TextId::SettingNeedsExtendedBlock, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::ReadOnly:
      run.tellError(res::TextId::SettingCarriedOnly, {std::u16string_view(key16)});
      return false;
    case settings::SetOutcome::NotAValue:
    case settings::SetOutcome::OutOfRange:
    case settings::SetOutcome::NotEven:
      run.tellError(res::TextId::ValueNotAllowed,
                    {std::u16string_view(key16), std::u16string_view(value16),
                     std::u16string_view(result.range)});
      return false;
  }
  return false;
}

// The KEY=VALUE lines of `set --from`: one per line, blanks around it ignored, as are empty lines
// and lines that begin with '#'.
std::vector<std::string> assignmentLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
      line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
      line.remove_suffix(1);
    if (!line.empty() && line.front() != '#')
      lines.emplace_back(line);
  }
  return lines;
}

// The assignments of `set`: the arguments, or the lines of --from's file or standard input.
std::optional<std::vector<std::string>> assignmentsOf(CommandRun& run) {
  if (!run.request.from)
    return run.request.assignments;
  const std::string& path = *run.request.from;
  std::string text;
  if (isStandardStream(path)) {
    const std::optional<std::string> input = run.readStandardInput(settings::kMaxSettingsFileBytes);
    if (!input)
      return std::nullopt;
    text = *input;
  } else if (std::string error =
                 settings::files::readSmallFile(path, settings::kMaxSettingsFileBytes, text);
             !error.empty()) {
    const std::u16string path16 = link::utf16FromUtf8(path);
    const std::u16string reason16 = link::utf16FromUtf8(error);
    run.tellError(res::TextId::CannotRead,
                  {std::u16string_view(path16), std::u16string_view(reason16)});
    return std::nullopt;
  }
  std::vector<std::string> lines = assignmentLines(text);
  if (lines.empty()) {
    const std::u16string path16 = shownPath(run, path);
    run.tellError(res::TextId::NoKeyValueLine, {std::u16string_view(path16)});
    return std::nullopt;
  }
  return lines;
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
  const std::optional<std::vector<std::string>> texts = assignmentsOf(run);
  if (!texts)
    return refusedNothingWritten(run);
  std::vector<Assignment> assignments;
  for (const std::string& text : *texts)
    assignments.push_back(splitAssignment(text));
  if (const Assignment* repeated = repeatedKey(assignments)) {
    const std::u16string key16 = link::utf16FromUtf8(repeated->key);
    run.tellError(res::TextId::GivenMoreThanOnce, {std::u16string_view(key16)});
    return kExitUsage;
  }
  // A setting that picks another one's word goes first (the battery type before its cut-off), so
  // that each value lands where it was meant to, in whatever order they were typed.
  std::stable_partition(assignments.begin(), assignments.end(), [](const Assignment& a) {
    return a.setting && settings::choosesAnotherSettingsWord(*a.setting);
  });

  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link); code != kExitDone)
    return code;
  const params::EscType type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
  params::EscParameterBlock target = link->state().block;
  // Every assignment is looked at, so that one run names every refused value.
  bool allStored = true;
  for (const Assignment& assignment : assignments)
    allStored = applyAssignment(run, assignment, target, type) && allStored;
  if (!allStored)
    return refusedNothingWritten(run);
  return storeChanges(run, *link, target);
}

int runDefaults(CommandRun& run) {
  // The parser lets only the table's names through.
  const std::optional<params::ModelType> modelType = modelTypeNamed(run.request.model);
  if (!modelType)
    return kExitUsage;
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link, true); code != kExitDone)
    return code;
  const link::AdapterSession& session = link->state().session;
  params::EscParameterBlock target = link->state().block;
  const params::DefaultsRoutine routine =
      applyDefaultsFor(target, *modelType, session.escTypeCode(), session.escFirmwareVersion());
  run.json["model"] = run.request.model;
  if (routine == params::DefaultsRoutine::None) {
    run.tellError(res::TextId::FamilyHasNoDefaults);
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
    run.tellError(settings::defaultBackupFolderTexts().notFoundConsoleText);
    return kExitUsage;
  }
  if (int code = run.connectEsc(link, true); code != kExitDone)
    return code;
  const params::EscType type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
  // The newest backup, in the order they were saved, that holds what an ESC of this type held
  // before a write; files of unsaved changes never were in the ESC.
  if (const auto newest = settings::newestBackup(folder, type))
    return writeFile(run, *link, settings::utf8Path(newest->path), newest->file);
  const std::u16string folder16 = link::utf16FromUtf8(settings::utf8Path(folder));
  run.tellError(res::TextId::NoBackupOfTypeIn, {std::u16string_view(folder16)});
  return refusedNothingWritten(run);
}

}  // namespace trimwerk::cli
