// The window program's end when it is asked for from outside instead of by closing the window: a
// signal (see stop_requests.h) or the end of the desktop session. Nothing may be asked then, and
// nothing typed may be lost: the changes the window holds and the ESC does not are kept as an
// "-unsaved" settings file in the backup folder, the next start names that file once, and the
// event loop ends.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/stop_requests.h"
#include "link/program_state.h"
#include "res/string_table.h"

namespace trimwerk::app {

class RequestedEnd {
 public:
  // `commitEditing` commits a field being edited, so that its typed text counts as a change.
  RequestedEnd(link::ProgramState& state, std::function<void()> commitEditing);
  ~RequestedEnd();

  // Follows the signals and the desktop session from now on.
  void listen();

  // Keeps the changes not stored, then ends the event loop that runs (a message box's too) and
  // the one that would start next, with `exitStatus`. Only the first call counts.
  void end(int exitStatus);

  // The exit status asked for; nullopt while no end was asked for.
  std::optional<int> exitStatus() const { return exitStatus_; }

 private:
  void keepUnstoredChanges();

  link::ProgramState& state_;
  std::function<void()> commitEditing_;
  std::optional<int> exitStatus_;
  std::unique_ptr<StopRequestWatch> signals_;
  QObject session_;  // the desktop session's connection ends with it
};

// The message the start gives when an earlier requested end kept changes (naming the files), or
// nullopt; the note is gone afterwards.
std::optional<std::u16string> keptChangesNotice(const std::filesystem::path& backupFolder,
                                                const res::StringTable& strings);

}  // namespace trimwerk::app
