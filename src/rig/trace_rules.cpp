// The trace's refusals by name, the same on every platform: what "the same file" means is the
// platform's (namesSameFile, in trace_file_posix.cpp and trace_file_windows.cpp).
#include "rig/trace_file.h"

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;

// The folder the trace's file would lie in (a name ending in a separator names that folder).
fs::path folderOf(const fs::path& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  return absolute.has_filename() ? absolute.parent_path() : absolute;
}

}  // namespace

std::optional<TraceRefusal> traceRefusalByName(const fs::path& path,
                                               const TraceExclusions& exclusions) {
  if (path.empty())
    return TraceRefusal::EmptyName;
  for (const fs::path& file : exclusions.stateFiles) {
    if (namesSameFile(path, file))
      return TraceRefusal::StateFile;
  }
  for (const fs::path& file : exclusions.filesInUse) {
    if (!file.empty() && namesSameFile(path, file))
      return TraceRefusal::FileInUse;
  }
  if (!exclusions.backupFolder.empty() && (namesSameFile(path, exclusions.backupFolder) ||
                                           namesSameFile(folderOf(path), exclusions.backupFolder)))
    return TraceRefusal::InBackupFolder;
  return std::nullopt;
}

}  // namespace trimwerk::rig
