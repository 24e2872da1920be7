#include "sim/demo_state_file.h"

#include <cerrno>

#include "settings/error_text.h"
#include "settings/file_system.h"
#include "settings/number_text.h"
#include "settings/utf8_path.h"

namespace trimwerk::sim {

using settings::decimalText;
using settings::errorText;
using settings::utf8Path;
namespace files = settings::files;

namespace {

namespace fs = std::filesystem;

DemoStateFileResult refusedFile(const fs::path& path, const std::string& problem) {
  return {DemoStateFileStatus::Refused, std::nullopt, utf8Path(path) + ": " + problem};
}

fs::path folderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

DemoStateSaveResult saveFailed(const fs::path& path, const std::string& reason) {
  return {false, "cannot save the demonstration state to " + utf8Path(path) + ": " + reason};
}

}  // namespace

std::optional<fs::path> demoStateTarget(const fs::path& path) {
  return files::linkTarget(path);
}

std::optional<std::string> demoStateFolderRefusal(const fs::path& path) {
  const std::optional<fs::path> target = demoStateTarget(path);
  if (!target)
    return utf8Path(path) + ": cannot open: " + errorText(ELOOP);
  const fs::path folder = folderOf(*target);
  // A save makes a new file there and renames it over the old one: the folder itself must take
  // writes, whatever the file's own permissions.
  const files::FolderCheck check = files::checkFolderTakesFiles(folder);
  switch (check.access) {
    case files::FolderAccess::Writable:
      return std::nullopt;
    case files::FolderAccess::Missing:
      return utf8Path(path) + ": the folder " + utf8Path(folder) + " does not exist";
    case files::FolderAccess::NotWritable:
      break;
  }
  return utf8Path(path) + ": the folder " + utf8Path(folder) +
         " cannot be written to: " + errorText(check.error);
}

DemoStateFileResult loadDemoStateFile(const fs::path& path) {
  if (path.empty())
    return {DemoStateFileStatus::Refused, std::nullopt, "the state file has an empty name"};
  // Never waits for a FIFO or device at the path; only a regular file is read.
  std::string text;
  const files::ReadOutcome read = files::readRegularFile(path, kMaxDemoStateBytes, text);
  switch (read.problem) {
    case files::ReadProblem::None:
      break;
    case files::ReadProblem::Missing:
      // A link to a file that does not exist yet is followed: the first save makes its target.
      // Without a folder to save in, say so now, not after the first store.
      if (std::optional<std::string> refusal = demoStateFolderRefusal(path))
        return {DemoStateFileStatus::Refused, std::nullopt, std::move(*refusal)};
      return {DemoStateFileStatus::Missing, std::nullopt, {}};
    case files::ReadProblem::NotRegular:
      return refusedFile(path, "not a regular file");
    case files::ReadProblem::TooLarge:
      return refusedFile(path, "longer than " + decimalText(kMaxDemoStateBytes) +
                                   " bytes, which no state file is");
    case files::ReadProblem::Unreadable:
      return refusedFile(path, "cannot read: " + errorText(read.error));
  }

  DemoStateResult state = demoStateFromJson(text);
  if (!state.interface)
    return refusedFile(path, state.error);
  // A file that loads but could never be saved again would lose every store of this run.
  if (std::optional<std::string> refusal = demoStateFolderRefusal(path))
    return {DemoStateFileStatus::Refused, std::nullopt, std::move(*refusal)};
  return {DemoStateFileStatus::Loaded, std::move(state.interface), {}};
}

DemoStateSaveResult saveDemoStateFile(const fs::path& path, const SimulatedInterface& interface,
                                      const std::function<void(const fs::path&)>& whileWriting) {
  if (path.empty())
    return {false, "cannot save the demonstration state: the file has an empty name"};
  // Any settings page is kept, an erased one too: the next start finds the ESC as it was left.
  // A file the next start would refuse is worse than the file already there.
  const std::string text = demoStateToJson(interface);
  if (const DemoStateResult check = demoStateFromJson(text); !check.interface)
    return saveFailed(path, check.error);

  // Replace what a symbolic link points to, not the link, also when the target does not exist yet.
  const std::optional<fs::path> resolved = demoStateTarget(path);
  if (!resolved)
    return saveFailed(path, "cannot follow its symbolic links: " + errorText(ELOOP));
  const fs::path& target = *resolved;
  const fs::path folder = folderOf(target);
  if (const files::FolderCheck check = files::checkFolderTakesFiles(folder);
      check.access != files::FolderAccess::Writable) {
    const int error = check.access == files::FolderAccess::Missing ? ENOENT : check.error;
    return saveFailed(path, "cannot create a file in " + utf8Path(folder) + ": " + errorText(error));
  }

  // The file layer's atomic replace: the old file stays whole until the new one is complete, and
  // keeps its permissions, which the temporary file has from its creation on.
  const files::WriteOutcome written =
      files::writeAtomically(target, text, files::ExistingFile::Replace, whileWriting);
  if (!written.error.empty())
    return saveFailed(path, written.error);
  return {true, {}};
}

}  // namespace trimwerk::sim
