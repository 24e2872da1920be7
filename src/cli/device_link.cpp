#include "cli/device_link.h"

#include "cli/exit_codes.h"

namespace trimwerk::cli {

std::variant<std::unique_ptr<DeviceLink>, LinkOpenError> DeviceLink::open(
    const CliRequest& request, WindowPort& window, const StringTable& strings, PauseFunction pause,
    const std::function<std::unique_ptr<HidTransport>()>& makeUsb) {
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
  } else {
    link->usb_ = makeUsb();
    link->transport_ = link->usb_.get();
  }
  if (request.traceFile) {
    link->traceStream_.open(*request.traceFile, std::ios::out | std::ios::trunc);
    if (!link->traceStream_)
      return LinkOpenError{kExitUsage, "cannot write the trace file " + *request.traceFile};
    link->traced_ = std::make_unique<ReportTraceTransport>(*link->transport_, link->traceStream_,
                                                           startTraceClock());
    link->transport_ = link->traced_.get();
  }
  link->context_ = std::make_unique<LinkContext>(
      LinkContext{link->state_, *link->transport_, window, strings, std::move(pause)});
  return link;
}

DeviceLink::~DeviceLink() {
  if (context_)
    teardownLink(*context_);
}

ConnectionOutcome DeviceLink::connect() {
  return connectAndRead(*context_);
}

std::optional<std::string> DeviceLink::deviceMayHaveChanged() {
  traceStream_.flush();
  if (!demo_)
    return std::nullopt;
  return demo_->saveState();
}

int exitCodeFor(ConnectionOutcome outcome) {
  switch (outcome) {
    case ConnectionOutcome::Ready:
      return kExitDone;
    case ConnectionOutcome::AdapterDenied:
      return kExitNotAccessible;
    case ConnectionOutcome::NoAdapter:
    case ConnectionOutcome::WrongMode:
    case ConnectionOutcome::NoEsc:
    case ConnectionOutcome::ReadFailed:
      return kExitNoEsc;
  }
  return kExitNoEsc;
}

}  // namespace trimwerk::cli
