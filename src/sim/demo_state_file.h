// The demonstration state file: the device kept between runs. A missing file means "start from the
// preset"; a file that cannot be read or is refused stops the demonstration and is never
// overwritten by it. Saving replaces the file whole or not at all.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "sim/demo_state_json.h"
#include "sim/simulated_hid_transport.h"

namespace trimwerk::sim {

enum class DemoStateFileStatus {
  Loaded,   // `interface` holds the device
  Missing,  // no file at the path: start from the preset
  Refused,  // unreadable, not a regular file, too long, or its text refused: see `error`
};

struct DemoStateFileResult {
  DemoStateFileStatus status = DemoStateFileStatus::Missing;
  std::optional<SimulatedInterface> interface;  // set exactly when Loaded
  std::string error;                            // Refused only: one line that begins with the path
};

// Reads and checks the state file at `path`. A symbolic link to a file that does not exist yet
// counts as missing, when the folder of its target exists. A file whose folder does not exist or
// cannot be written to is refused, whether or not the file exists: nothing could be saved there.
DemoStateFileResult loadDemoStateFile(const std::filesystem::path& path);

// The file that saving the state at `path` replaces: the end of its chain of symbolic links,
// whether or not that file exists yet; `path` itself when it is no link. Nullopt for a chain that
// does not end (a loop).
std::optional<std::filesystem::path> demoStateTarget(const std::filesystem::path& path);

// Why no state could ever be saved at `path`, as the refusal line loadDemoStateFile gives (the
// path, then the reason): its links do not end, or the folder of their target does not exist or
// cannot be written to. Nullopt when saving there can work.
std::optional<std::string> demoStateFolderRefusal(const std::filesystem::path& path);

struct DemoStateSaveResult {
  bool saved = false;
  std::string error;  // when not saved: one line that names the path and the reason
};

// Writes the device's state to `path` with the file layer's atomic replace (settings/
// file_system.h): a temporary file in the same folder, renamed over the old one, so the old file
// stays whole until the new one is complete. A symbolic link is followed and its target replaced
// (or made, when it does not exist yet); an existing file keeps its permissions, which the
// temporary file has from its creation on. A state that the loader would refuse (a settings page
// whose blockLength is not 80 or 92) is not written. `whileWriting` (for tests) runs once the text
// is in the temporary file, before it replaces the old one.
DemoStateSaveResult saveDemoStateFile(
    const std::filesystem::path& path, const SimulatedInterface& interface,
    const std::function<void(const std::filesystem::path& temporary)>& whileWriting = {});

}  // namespace trimwerk::sim
