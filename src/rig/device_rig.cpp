#include "rig/device_rig.h"

#include "hid/system_hid_transport.h"
#include "link/message_text.h"
#include "link/report_trace.h"
#include "res/text_id.h"
#include "rig/trace_file.h"
#include "settings/error_text.h"
#include "settings/file_system.h"
#include "settings/utf8_path.h"
#include "settings/utf_text.h"
#include "sim/demo_faults.h"
#include "sim/demo_state_file.h"

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;

// The text of each refusal but the system's own errors.
res::TextId refusalTextId(TraceRefusal refusal) {
  switch (refusal) {
    case TraceRefusal::EmptyName:
      return res::TextId::TraceNameEmpty;
    case TraceRefusal::StateFile:
      return res::TextId::TraceIsDemoState;
    case TraceRefusal::FileInUse:
      return res::TextId::TraceIsFileOfThisRun;
    case TraceRefusal::InBackupFolder:
      return res::TextId::TraceInBackupFolder;
    case TraceRefusal::SymbolicLink:
      return res::TextId::TraceIsSymbolicLink;
    case TraceRefusal::NotRegularOrTerminal:
    case TraceRefusal::SystemError:
      break;
  }
  return res::TextId::TraceNotRegularFile;
}

std::string traceRefusalText(const res::StringTable& strings, const fs::path& file,
                             const TraceOpenError& error) {
  const std::u16string reason = error.refusal == TraceRefusal::SystemError
                                    ? link::utf16FromUtf8(settings::errorText(error.error))
                                    : strings.load(refusalTextId(error.refusal));
  return settings::utf8FromUtf16(
      link::formatText(strings.load(res::TextId::TraceRefused),
                       {std::u16string_view(link::pathText(file)), std::u16string_view(reason)}));
}

// The lock beside the state file: "<file>.lock" next to the file a save replaces, so that every
// name of the state file (a link to it, a path with "..") finds the same lock. The state file
// itself cannot carry it: each save puts a new file in its place.
fs::path stateLockFile(const fs::path& target) {
  fs::path lock = target;
  lock += ".lock";
  return lock;
}

}  // namespace

struct DeviceRig::Parts {
  explicit Parts(RigEnvironment env) : environment(std::move(env)) {}

  // Declared in the order they are needed; destroyed the other way round, so the lock goes last.
  RigEnvironment environment;
  std::optional<settings::files::FileLock> stateLock;
  std::unique_ptr<sim::DemoDevice> demo;
  std::unique_ptr<link::HidTransport> usb;
  TraceExclusions exclusions;
  std::unique_ptr<TraceFile> traceFile;
  link::TraceClock traceClock;
  std::unique_ptr<link::ReportTraceTransport> traced;

  // A line of the running trace could not be written: the trace ends at its last whole line and
  // the program is told once. The traffic goes on untouched, and a new trace may start later.
  void traceFailed() {
    TraceStop stop;
    stop.file = traceFile->path();
    stop.reason = settings::errorText(traceFile->lastError());
    stop.text = link::formatText(environment.strings.load(res::TextId::TraceStopped),
                                 {std::u16string_view(link::pathText(stop.file)),
                                  std::u16string_view(link::utf16FromUtf8(stop.reason))});
    traceFile.reset();
    traceClock = {};
    if (environment.traceStopped)
      environment.traceStopped(stop);
  }
};

DeviceRig::DeviceRig(RigEnvironment environment)
    : parts_(std::make_unique<Parts>(std::move(environment))) {}

DeviceRig::~DeviceRig() = default;

std::variant<std::unique_ptr<DeviceRig>, RigError> DeviceRig::open(const RigRequest& request,
                                                                   RigEnvironment environment) {
  std::unique_ptr<DeviceRig> rig(new DeviceRig(std::move(environment)));
  Parts& parts = *rig->parts_;
  const res::StringTable& strings = parts.environment.strings;
  parts.exclusions.backupFolder = request.backupFolder;
  parts.exclusions.filesInUse = request.filesInUse;

  link::HidTransport* inner = nullptr;
  if (request.demoPreset) {
    std::vector<sim::DemoFault> faults;
    for (const std::string& name : request.demoFaults) {
      const std::optional<sim::DemoFault> fault = sim::demoFaultNamed(name);
      if (!fault)
        return RigError{RigError::Kind::Usage, "unknown demonstration fault " + name};
      faults.push_back(*fault);
    }
    if (request.demoState) {
      // Locked before it is read, so that what this run reads is what no other run changes
      // until this one ends.
      if (std::optional<std::string> refusal = sim::demoStateFolderRefusal(*request.demoState))
        return RigError{RigError::Kind::StateRefused, std::move(*refusal)};
      const fs::path target = sim::demoStateTarget(*request.demoState).value_or(*request.demoState);
      const fs::path lockFile = stateLockFile(target);
      auto lock = settings::files::lockFile(lockFile, settings::files::LockTarget::LockFile);
      if (const auto* refusal = std::get_if<settings::files::LockRefusal>(&lock)) {
        const std::u16string state = link::pathText(*request.demoState);
        const std::u16string text =
            refusal->heldElsewhere
                ? link::formatText(strings.load(res::TextId::DemoStateInUse),
                                   {std::u16string_view(state)})
                : link::formatText(strings.load(res::TextId::DemoStateNotLockable),
                                   {std::u16string_view(state),
                                    std::u16string_view(link::utf16FromUtf8(refusal->reason))});
        return RigError{RigError::Kind::StateBusy, settings::utf8FromUtf16(text)};
      }
      parts.stateLock.emplace(std::move(std::get<settings::files::FileLock>(lock)));
      parts.exclusions.stateFiles = {*request.demoState, target};
      parts.exclusions.filesInUse.push_back(lockFile);
    }
    auto created = sim::DemoDevice::create(*request.demoPreset, request.demoState);
    if (auto* error = std::get_if<std::string>(&created))
      return RigError{RigError::Kind::StateRefused, std::move(*error)};
    parts.demo = std::move(std::get<std::unique_ptr<sim::DemoDevice>>(created));
    if (sim::SimulatedInterface* device = parts.demo->simulator().find(parts.demo->devicePath())) {
      for (const sim::DemoFault fault : faults)
        sim::armDemoFault(device->adapter, fault);
    }
    inner = &parts.demo->transport();
  } else {
    parts.usb =
        parts.environment.makeUsb ? parts.environment.makeUsb() : hid::makeSystemHidTransport();
    inner = parts.usb.get();
  }

  // Always in the chain, so that a trace can be started while the adapter is open; it writes
  // nothing while no trace runs. Its sink never reports a failure to it: the rig ends the trace
  // itself, and a later trace starts afresh.
  parts.traced = std::make_unique<link::ReportTraceTransport>(
      *inner,
      [&parts](std::string_view line) {
        if (parts.traceFile && !parts.traceFile->write(line))
          parts.traceFailed();
        return true;
      },
      [&parts] { return parts.traceClock ? parts.traceClock() : std::chrono::milliseconds(0); });
  if (request.traceFile) {
    if (std::optional<std::string> refusal = rig->startTrace(*request.traceFile))
      return RigError{RigError::Kind::TraceRefused, std::move(*refusal)};
  }
  return rig;
}

link::HidTransport& DeviceRig::transport() {
  return *parts_->traced;
}

sim::DemoDevice* DeviceRig::demoDevice() {
  return parts_->demo.get();
}

void DeviceRig::attach(link::LinkContext& ctx) {
  if (!parts_->demo)
    return;
  Parts* parts = parts_.get();
  ctx.afterBlockWritten = [parts]() -> std::optional<std::u16string> {
    const std::optional<std::string> error = parts->demo->saveState();
    if (!error)
      return std::nullopt;
    if (parts->environment.stateNotSaved)
      parts->environment.stateNotSaved(*error);
    std::u16string text = parts->environment.strings.load(res::TextId::DemoStateNotSaved);
    link::appendWithinBuffer(text, u"\r\n");
    link::appendWithinBuffer(text, link::utf16FromUtf8(*error));
    return text;
  };
}

std::optional<std::string> DeviceRig::startTrace(const fs::path& file) {
  stopTrace();
  auto opened = TraceFile::open(file, parts_->exclusions);
  if (const auto* error = std::get_if<TraceOpenError>(&opened))
    return traceRefusalText(parts_->environment.strings, file, *error);
  parts_->traceFile = std::move(std::get<std::unique_ptr<TraceFile>>(opened));
  parts_->traceClock = link::startTraceClock();
  return std::nullopt;
}

void DeviceRig::stopTrace() {
  parts_->traceFile.reset();
  parts_->traceClock = {};
}

bool DeviceRig::tracing() const {
  return parts_->traceFile != nullptr;
}

}  // namespace trimwerk::rig
