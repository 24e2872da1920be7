#include "cli/device_link.h"

#include "cli/exit_codes.h"
#include "link/message_text.h"
#include "sim/demo_faults.h"

namespace trimwerk::cli {

std::variant<std::unique_ptr<DeviceLink>, LinkOpenError> DeviceLink::open(
    const CliRequest& request, Surroundings surroundings) {
  std::unique_ptr<DeviceLink> link(new DeviceLink);
  if (request.demoPreset) {
    std::optional<std::filesystem::path> stateFile;
    if (request.demoState)
      stateFile = std::filesystem::path(*request.demoState);
    auto created = sim::DemoDevice::create(*request.demoPreset, stateFile);
    if (auto* error = std::get_if<std::string>(&created))
      return LinkOpenError{kExitRefused, *error};
    link->demo_ = std::move(std::get<std::unique_ptr<sim::DemoDevice>>(created));
    link->transport_ = &link->demo_->transport();
    if (request.demoFault) {
      const auto fault = sim::demoFaultNamed(*request.demoFault);
      sim::SimulatedInterface* device = link->demo_->simulator().find(link->demo_->devicePath());
      if (!fault)
        return LinkOpenError{kExitUsage, "unknown demonstration fault " + *request.demoFault};
      if (device)
        sim::armDemoFault(device->adapter, *fault);
    }
  } else {
    link->usb_ = surroundings.makeUsb();
    link->transport_ = link->usb_.get();
  }
  if (request.traceFile) {
    link->traceStream_.open(*request.traceFile, std::ios::out | std::ios::trunc);
    if (!link->traceStream_)
      return LinkOpenError{kExitUsage, "cannot write the trace file " + *request.traceFile};
    link->traced_ = std::make_unique<link::ReportTraceTransport>(
        *link->transport_, link->traceStream_, link::startTraceClock());
    link->transport_ = link->traced_.get();
  }
  link->state_.backupFolder = std::move(surroundings.backupFolder);
  if (surroundings.clock)
    link->state_.clock = std::move(surroundings.clock);
  link->context_ =
      std::make_unique<link::LinkContext>(link::LinkContext{link->state_,
                                                            *link->transport_,
                                                            surroundings.window,
                                                            surroundings.strings,
                                                            std::move(surroundings.pause),
                                                            {}});
  if (link->demo_) {
    // The state file follows every write to the settings page, also one that failed half-way, and
    // is saved before the user hears how the write ended.
    DeviceLink* self = link.get();
    const res::StringTable* strings = &surroundings.strings;
    link->context_->afterBlockWritten = [self, strings]() -> std::optional<std::u16string> {
      self->traceStream_.flush();
      const std::optional<std::string> error = self->demo_->saveState();
      if (!error)
        return std::nullopt;
      std::u16string text = strings->load(20212);
      link::appendWithinBuffer(text, u"\r\n");
      link::appendWithinBuffer(text, link::utf16FromUtf8(*error));
      return text;
    };
  }
  return link;
}

DeviceLink::~DeviceLink() {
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
