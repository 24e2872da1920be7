#include "app/requested_end.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "app/console_text.h"
#include "link/message_text.h"
#include "link/unstored_changes.h"
#include "res/text_id.h"
#include "settings/unsaved_notice.h"
#include "settings/utf8_path.h"

namespace trimwerk::app {
namespace {

void complain(const std::string& message) {
  writeStandardError("trimwerk: " + message + "\n");
}

}  // namespace

RequestedEnd::RequestedEnd(link::ProgramState& state, std::function<void()> commitEditing)
    : state_(state), commitEditing_(std::move(commitEditing)) {}

RequestedEnd::~RequestedEnd() = default;

void RequestedEnd::listen() {
  signals_ = std::make_unique<StopRequestWatch>(
      [this](const link::StopRequest& request) { end(request.exitStatus); });
  // The session ends (a log-out, a shut-down): the program goes as it would on SIGTERM, the
  // session's own way of saying so, but without an error status.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &session_,
                   [this](QSessionManager&) { end(0); });
}

void RequestedEnd::end(int exitStatus) {
  if (exitStatus_)
    return;
  exitStatus_ = exitStatus;
  // First, so that whatever the commit and the save would show (a box) shows nothing and waits
  // for nobody: every loop that runs ends, and one that starts afterwards returns at once. While
  // the program is still starting, runProgram does not start its own.
  QCoreApplication::exit(exitStatus);
  keepUnstoredChanges();
}

void RequestedEnd::keepUnstoredChanges() {
  if (commitEditing_)
    commitEditing_();
  if (!hasUnstoredChanges(state_))
    return;
  const settings::BackupResult saved = link::saveUnstoredChanges(state_);
  if (!saved.ok()) {
    complain("the changes not stored in the ESC could not be kept: " + saved.error);
    return;
  }
  complain("the changes not stored in the ESC were saved to " + settings::utf8Path(saved.path));
  if (const std::string error = settings::addUnsavedNotice(state_.backupFolder, saved.path);
      !error.empty())
    complain("the next start cannot name that file: " + error);
}

std::optional<std::u16string> keptChangesNotice(const std::filesystem::path& backupFolder,
                                                const res::StringTable& strings) {
  const std::vector<std::filesystem::path> kept = settings::takeUnsavedNotice(backupFolder);
  if (kept.empty())
    return std::nullopt;
  std::u16string files;
  for (const std::filesystem::path& file : kept) {
    if (!files.empty())
      files += u"\r\n";
    files += link::pathText(file);
  }
  return link::formatText(strings.load(res::TextId::KeptChangesNotice),
                          {std::u16string_view(files)});
}

}  // namespace trimwerk::app
