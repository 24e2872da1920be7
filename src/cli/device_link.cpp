/*
 * Opens a device link for one command. It builds a rig request from the CLI request and opens the
 * rig. On success it wires the program state, the rig's transport and the console window into a
 * link context, then attaches the rig to that context. Failures come back as an exit code with a
 * message. The destructor tears the link down through the same context, and connect() reads the
 * settings through it.
 */
#include "cli/device_link.h"

#include "cli/console_window.h"
#include "cli/exit_codes.h"
#include "settings/utf8_path.h"

namespace trimwerk::cli {

namespace {

// Maps each rig error kind to an exit code; the trailing return covers a value outside the listed
// kinds.
int exitCodeFor(rig::RigError::Kind kind) {
  switch (kind) {
    case rig::RigError::Kind::Usage:
    case rig::RigError::Kind::TraceRefused:
      return kExitUsage;
    case rig::RigError::Kind::StateRefused:
      return kExitRefused;
    case rig::RigError::Kind::StateBusy:
      return kExitNotAccessible;
  }
  return kExitUsage;
}

}  // namespace

std::variant<std::unique_ptr<DeviceLink>, LinkOpenError> DeviceLink::open(
    const CliRequest& request, Surroundings surroundings) {
  rig::RigRequest wanted;
  // Demo state and demo fault are taken only together with a demo preset; without one they are
  // ignored.
  if (request.demoPreset) {
    wanted.demoPreset = *request.demoPreset;
    if (request.demoState)
      wanted.demoState = settings::pathFromUtf8(*request.demoState);
    if (request.demoFault)
      wanted.demoFaults.push_back(*request.demoFault);
  }
  if (request.traceFile)
    wanted.traceFile = settings::pathFromUtf8(*request.traceFile);
  wanted.backupFolder = surroundings.backupFolder;
  // The settings files the command reads or writes (show, save, write, diff, restore).
  for (const std::string& file : request.files)
    wanted.filesInUse.push_back(settings::pathFromUtf8(file));

  // The trace-stop callback captures this pointer to the window rather than surroundings, whose
  // members are moved out below.
  ConsoleWindow* console = &surroundings.window;
  auto opened = rig::DeviceRig::open(
      wanted, rig::RigEnvironment{surroundings.strings,
                                  std::move(surroundings.makeUsb),
                                  // One message, and the command goes on without its trace;
                                  // its exit code stays its own.
                                  [console](const rig::TraceStop& stop) {
                                    console->tell(stop.text, link::MessageIcon::Error);
                                  },
                                  {}});
  if (auto* error = std::get_if<rig::RigError>(&opened))
    return LinkOpenError{exitCodeFor(error->kind), error->message};

  std::unique_ptr<DeviceLink> link(new DeviceLink);
  link->rig_ = std::move(std::get<std::unique_ptr<rig::DeviceRig>>(opened));
  link->state_.backupFolder = std::move(surroundings.backupFolder);
  // An empty clock leaves the program state's own clock in place.
  if (surroundings.clock)
    link->state_.clock = std::move(surroundings.clock);
  link->context_ =
      std::make_unique<link::LinkContext>(link::LinkContext{link->state_,
                                                            link->rig_->transport(),
                                                            surroundings.window,
                                                            surroundings.strings,
                                                            std::move(surroundings.pause),
                                                            {}});
  // Attached only after the context exists, because the context refers to state_ and to the rig's
  // transport, both owned by this link.
  link->rig_->attach(*link->context_);
  return link;
}

DeviceLink::~DeviceLink() {
  // Tears down only a link whose context was built.
  if (context_)
    teardownLink(*context_);
}

link::ConnectionOutcome DeviceLink::connect() {
  return connectAndRead(*context_);
}

int exitCodeFor(link::ConnectionOutcome outcome) {
  switch (outcome) {
    case link::ConnectionOutcome::Ready:
      return kExitDone;
    case link::ConnectionOutcome::AdapterDenied:
      return kExitNotAccessible;
    case link::ConnectionOutcome::NoAdapter:
    case link::ConnectionOutcome::WrongMode:
    case link::ConnectionOutcome::NoEsc:
    case link::ConnectionOutcome::ReadFailed:
    case link::ConnectionOutcome::SettingsMissing:
      return kExitNoEsc;
  }
  return kExitNoEsc;
}

}  // namespace trimwerk::cli
