// The sub-commands that only read: info, show, save, diff and backups.
#include <algorithm>

#include "cli/command_run.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/file_access.h"
#include "cli/json_path.h"
#include "cli/settings_report.h"
#include "link/settings_snapshot.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"
#include "settings/number_text.h"
#include "settings/utf8_path.h"
#include "ui/view_refresh.h"

namespace trimwerk::cli {
namespace {

// Loads a localized string by its id and converts it to UTF-8 for headings and cells.
std::string label(const CommandRun& run, res::TextId id) {
  return utf8(run.strings.load(id));
}

// The value goes through formatHex with 8 as its width argument, the form in which the checksum
// cell shows it.
std::string hex(std::uint32_t value) {
  return utf8(settings::formatHex(value, 8));
}

// "bec-voltage=6000mV, gear-ratio=3.50:1": the backup's values where they differ, by key; "none"
// when it holds the ESC's settings.
std::string differencesCell(const CommandRun& run,
                            const std::vector<settings::Difference>& differences) {
  // Each cell reads a difference's after side, which runBackups fills from the backup's block. An
  // empty list shows the localized none text.
  if (differences.empty())
    return label(run, res::TextId::CliNone);
  std::string cell;
  for (const settings::Difference& difference : differences) {
    if (!cell.empty())
      cell += ", ";
    cell += std::string(difference.key) + "=" + utf8(difference.after);
  }
  return cell;
}

}  // namespace

// A failed connection returns connectEsc's own exit code. The adapter, esc and block members are
// filled before the text check, so --json gets them without any table.
int runInfo(CommandRun& run) {
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link); code != kExitDone)
    return code;
  const link::ProgramState& state = link->state();
  const link::AdapterSession& session = state.session;
  const settings::EscRecord esc = escRecordOf(session);
  run.json["adapter"] = adapterJson(session);
  run.json["esc"] = escJson(esc);
  run.json["block"] = blockJson(state.block);
  if (!run.textOutput())
    return kExitDone;

  // The row shows whether the checksum checks out, followed by the stored value in hex.
  const ChecksumState checksum = checksumState(state.block);
  const res::TextId formText =
      state.block.isExtendedForm() ? res::TextId::ExtendedForm : res::TextId::StandardForm;
  printColumns(
      run.out,
      {
          {label(run, res::TextId::Device) + ":", session.devicePath.value_or("")},
          {label(run, res::TextId::Adapter) + ":", link::adapterProductName(session.productId)},
          {label(run, res::TextId::Mode) + ":",
           label(run, session.adapter.inBootloader() ? res::TextId::ModeBootloader
                                                     : res::TextId::ModeNormal)},
          {label(run, res::TextId::AdapterFirmware) + ":",
           utf8(ui::adapterVersionText(session.adapter.adapterVersion))},
          {label(run, res::TextId::Esc) + ":", escName(esc.type())},
          {label(run, res::TextId::EscFirmware) + ":",
           utf8(ui::escFirmwareVersionText(esc.escFirmwareVersion))},
          {label(run, res::TextId::EscBootloader) + ":",
           utf8(ui::versionText(esc.escBootloaderVersion))},
          {label(run, res::TextId::DescriptorRevision) + ":",
           utf8(settings::formatUnsigned(esc.descriptorRevision))},
          {label(run, res::TextId::SettingsBlock) + ":",
           utf8(run.text(formText, {std::uint32_t{state.block.blockLength()}}))},
          {label(run, res::TextId::Checksum) + ":",
           label(run, checksum.valid() ? res::TextId::Valid : res::TextId::Invalid) + " (" +
               hex(checksum.stored) + ")"},
      });
  return kExitDone;
}

// With a file named, the first file is shown and no ESC is contacted; otherwise the block and type
// come from the connected ESC. The all flag decides, through shownSettings, whether read-only rows
// are listed too.
int runShow(CommandRun& run) {
  params::EscParameterBlock block;
  params::EscType type;
  std::unique_ptr<DeviceLink> link;
  if (!run.request.files.empty()) {
    const std::string& path = run.request.files.front();
    const auto file = readFileOrTell(run, path);
    if (!file)
      return kExitRefused;
    block = file->block;
    type = file->esc.type();
    run.json["source"] = sourceJson("file", path);
    run.json["esc"] = escJson(file->esc);
  } else {
    if (int code = run.connectEsc(link); code != kExitDone)
      return code;
    block = link->state().block;
    type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
    run.json["source"] = sourceJson("esc", link->state().session.devicePath.value_or(""));
    run.json["esc"] = escJson(escRecordOf(link->state().session));
  }
  run.json["block"] = blockJson(block);
  const auto rows = shownSettings(block, type, run.request.all);
  run.json["settings"] = settingsJson(rows, block, type, run.lookup());
  if (run.textOutput()) {
    run.out << label(run, res::TextId::Esc) << ": " << escName(type) << '\n';
    printSettings(run, rows, block, type);
  }
  return kExitDone;
}

int runSave(CommandRun& run) {
  const std::string& path = run.request.files.front();
  // isStandardStream picks standard output instead of a file. In JSON mode this is refused before
  // connecting, so no ESC is contacted for it.
  const bool toOutput = isStandardStream(path);
  if (toOutput && !run.textOutput()) {
    // One document on standard output: the settings file cannot share it.
    run.tellError(res::TextId::SaveWritesSettingsFile);
    return kExitUsage;
  }
  std::unique_ptr<DeviceLink> link;
  if (int code = run.connectEsc(link); code != kExitDone)
    return code;
  // settingsFileOf stamps the file with run.now(). An empty error string after the write means
  // success.
  const settings::SettingsFile file = settingsFileOf(link->state(), run.now());
  std::string error;
  if (toOutput)
    run.out << settings::settingsFileText(file) << std::flush;
  else
    error = settings::writeFileAtomically(settings::pathFromUtf8(path), settings::settingsFileText(file));
  // The JSON members are set before the error check, so a failed write still reports the path, ESC
  // and block that were to be saved.
  putPath(run.json, "path", path);
  run.json["esc"] = escJson(file.esc);
  run.json["block"] = blockJson(file.block);
  // Messages name standard output by its localized text rather than by the path as typed.
  const std::u16string path16 =
      toOutput ? run.strings.load(res::TextId::StandardOutput) : link::utf16FromUtf8(path);
  if (!error.empty()) {
    const std::u16string reason = link::utf16FromUtf8(error);
    run.tellError(res::TextId::CannotWrite,
                  {std::u16string_view(path16), std::u16string_view(reason)});
    return kExitRefused;
  }
  run.tell(res::TextId::SavedTo, {std::u16string_view(path16)});
  return kExitDone;
}

int runDiff(CommandRun& run) {
  // Side A is always the first file. Side B is the second file when one is given, otherwise the
  // connected ESC. A file that cannot be read ends the run with kExitRefused after
  // readFileOrTell's message.
  const std::string& pathA = run.request.files.front();
  const auto fileA = readFileOrTell(run, pathA);
  if (!fileA)
    return kExitRefused;

  params::EscParameterBlock blockB;
  std::string headB;
  std::unique_ptr<DeviceLink> link;
  if (run.request.files.size() > 1) {
    const std::string& pathB = run.request.files[1];
    const auto fileB = readFileOrTell(run, pathB);
    if (!fileB)
      return kExitRefused;
    const params::EscType typeA = fileA->esc.type();
    const params::EscType typeB = fileB->esc.type();
    // Two files are compared only when family and size both match; otherwise the run ends before
    // any difference is computed.
    if (typeA.family != typeB.family || typeA.size != typeB.size) {
      const std::u16string nameA = link::utf16FromUtf8(escName(typeA));
      const std::u16string nameB = link::utf16FromUtf8(escName(typeB));
      run.tellError(res::TextId::FilesOfDifferentTypes,
                    {std::u16string_view(nameA), std::u16string_view(nameB)});
      return kExitRefused;
    }
    blockB = fileB->block;
    headB = pathB;
    run.json["b"] = sourceJson("file", pathB);
  } else {
    if (int code = run.connectEsc(link); code != kExitDone)
      return code;
    const params::EscType fileType = fileA->esc.type();
    const params::EscType escType =
        params::EscType::fromTypeCode(link->state().session.escTypeCode());
    // A file for a type other than the connected ESC's is refused, naming the file and both types.
    if (fileType.family != escType.family || fileType.size != escType.size) {
      const std::u16string path16 = link::utf16FromUtf8(pathA);
      const std::u16string nameA = link::utf16FromUtf8(escName(fileType));
      const std::u16string nameB = link::utf16FromUtf8(escName(escType));
      run.tellError(
          res::TextId::FileForOtherEsc,
          {std::u16string_view(path16), std::u16string_view(nameA), std::u16string_view(nameB)});
      return kExitRefused;
    }
    blockB = link->state().block;
    // The B column is headed by path B for a file and by the localized ESC label for the device.
    headB = label(run, res::TextId::Esc);
    run.json["b"] = sourceJson("esc", link->state().session.devicePath.value_or(""));
  }
  run.json["a"] = sourceJson("file", pathA);

  // A's type serves both blocks; the checks above ensure that B has the same family and size.
  const auto differences =
      settings::blockDifferences(fileA->block, blockB, fileA->esc.type(), run.lookup());
  run.json["identical"] = differences.empty();
  run.json["differences"] = differencesJson(differences);
  run.json["outcome"] = differences.empty() ? "identical" : "different";
  // Text output shows a single note when the sides are identical, otherwise a table with path A
  // and headB as the before and after columns.
  if (run.textOutput()) {
    if (differences.empty())
      run.out << label(run, res::TextId::CliNoDifferences) << '\n';
    else
      printDifferences(run, differences, pathA, headB);
  }
  // As diff and git diff tell it: 1 when the two sides differ.
  return differences.empty() ? kExitDone : kExitDifferent;
}

// Without a backup folder, the run stops as a usage error before any connection.
int runBackups(CommandRun& run) {
  const std::filesystem::path folder = run.backupFolder();
  if (folder.empty()) {
    run.tellError(settings::defaultBackupFolderTexts().notFoundConsoleText);
    return kExitUsage;
  }
  std::optional<params::EscType> type;
  std::optional<params::EscParameterBlock> esc;
  std::unique_ptr<DeviceLink> link;
  // Without all, the connected ESC's type filters the list, and its block, when present, is
  // compared with each backup. With all, type and esc stay empty, so every backup is listed and
  // none is compared.
  if (!run.request.all) {
    // The list is needed most when the ESC's settings are missing or damaged: the type will do.
    if (int code = run.connectEsc(link, true); code != kExitDone)
      return code;
    type = params::EscType::fromTypeCode(link->state().session.escTypeCode());
    esc = link->state().escBlock;
    // Without a valid ESC block, the list still comes, with a notice and every differences member
    // null.
    if (!esc)
      run.tell(res::TextId::NoValidSettingsToCompareBackups);
  }
  const auto entries = settings::listBackups(folder, type);
  // The folder and each path go through putPath, so non-UTF-8 names also get their Bytes member.
  putPath(run.json, "folder", settings::utf8Path(folder));
  Json list = Json::array();
  std::vector<std::string> cells;
  for (const settings::BackupEntry& entry : entries) {
    const params::EscType entryType = entry.file.esc.type();
    Json item;
    putPath(item, "path", settings::utf8Path(entry.path));
    item.update(Json{{"savedAt", entry.file.savedAt},
                     {"family", familyText(entryType.family)},
                     {"size", entryType.size},
                     {"blockLength", entry.file.block.blockLength()},
                     {"unsaved", entry.unsaved}});
    // A backup without a number gets null rather than a missing member.
    item["backupNumber"] = entry.file.backupNumber ? Json(*entry.file.backupNumber) : Json(nullptr);
    // Both branches push exactly one cell per entry, so cells[i] lines up with entries[i] in the
    // table loop below.
    if (esc) {
      // What tells the backups of several ESCs of one type apart.
      const auto differences =
          settings::valueDifferences(*esc, entry.file.block, entry.file.esc.type(), run.lookup());
      item["differences"] = differencesJson(differences);
      cells.push_back(differencesCell(run, differences));
    } else {
      item["differences"] = nullptr;
      cells.push_back("-");
    }
    list.push_back(std::move(item));
  }
  run.json["backups"] = list;
  // In JSON mode the run ends here; an empty folder is then just an empty backups array.
  if (!run.textOutput())
    return kExitDone;
  if (entries.empty()) {
    const std::u16string folder16 = link::utf16FromUtf8(settings::utf8Path(folder));
    run.tell(res::TextId::NoBackupsIn, {std::u16string_view(folder16)});
    return kExitDone;
  }
  // Without --all every backup is of the connected ESC's type: how each differs from the ESC
  // tells them apart.
  const bool compared = !run.request.all;
  std::vector<std::vector<std::string>> table;
  table.push_back({label(run, res::TextId::SavedColumn), label(run, res::TextId::Esc),
                   label(run, res::TextId::FileColumn)});
  // The DiffersFromEsc column appears only without all, the case in which the ESC was connected
  // and may have been compared.
  if (compared)
    table.front().push_back(label(run, res::TextId::DiffersFromEscColumn));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const settings::BackupEntry& entry = entries[i];
    std::string name = settings::utf8Path(entry.path);
    // Entries marked unsaved get a localized note after the file name.
    if (entry.unsaved)
      name += " (" + label(run, res::TextId::UnsavedChanges) + ")";
    table.push_back({entry.file.savedAt, escName(entry.file.esc.type()), name});
    if (compared)
      table.back().push_back(cells[i]);
  }
  printColumns(run.out, table);
  return kExitDone;
}

}  // namespace trimwerk::cli
