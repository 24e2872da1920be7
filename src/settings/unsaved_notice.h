// The note in the backup folder that changes not stored in the ESC were saved there when the
// window program was ended from outside (a log-out, a closed terminal), so that its next start
// names the files once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trimwerk::settings {

// Adds `saved`, a file in `folder`, to the note. Returns an empty string, else the reason
// (English).
std::string addUnsavedNotice(const std::filesystem::path& folder,
                             const std::filesystem::path& saved);

// The files the note names that are still there, in the order they were saved; the note is gone
// afterwards, so the next call finds none. Empty when there is no note (or no folder).
std::vector<std::filesystem::path> takeUnsavedNotice(const std::filesystem::path& folder);

}  // namespace trimwerk::settings
