#include "sim/demo_device.h"

#include "sim/demo_presets.h"
#include "sim/demo_state_file.h"

namespace trimwerk::sim {

std::variant<std::unique_ptr<DemoDevice>, std::string> DemoDevice::create(
    const std::string& preset, const std::optional<std::filesystem::path>& stateFile) {
  std::optional<SimulatedInterface> device;
  if (stateFile) {
    DemoStateFileResult loaded = loadDemoStateFile(*stateFile);
    if (loaded.status == DemoStateFileStatus::Refused)
      return loaded.error;
    if (loaded.status == DemoStateFileStatus::Loaded)
      device = std::move(loaded.interface);
  }
  if (!device)
    device = demoPresetInterface(preset);
  if (!device)
    return "unknown demonstration preset '" + preset + "'";
  return std::unique_ptr<DemoDevice>(new DemoDevice(std::move(*device), stateFile));
}

DemoDevice::DemoDevice(SimulatedInterface device, std::optional<std::filesystem::path> stateFile)
    : path_(device.path), stateFile_(std::move(stateFile)) {
  transport_.plug(std::move(device));
  // The file follows each step of a write as the ESC's EEPROM does: a run that ends half-way
  // (killed, or the machine losing power) leaves the erased or half-written page for the next
  // start to find. A step that cannot be saved is caught by the save after the write, whose
  // failure is reported.
  transport_.pageWritten = [this](const SimulatedInterface& changed) {
    if (stateFile_ && changed.path == path_)
      static_cast<void>(saveDemoStateFile(*stateFile_, changed));
  };
}

void DemoDevice::takeBackVanished() {
  // An adapter that vanished by a fault counts as unplugged; Ctrl+U plugs it in again.
  if (auto vanished = transport_.takeVanished(path_))
    unplugged_ = std::move(*vanished);
}

std::optional<std::string> DemoDevice::saveState() {
  takeBackVanished();
  if (!stateFile_)
    return std::nullopt;
  const SimulatedInterface* device = unplugged_ ? &*unplugged_ : transport_.find(path_);
  if (!device)
    return std::nullopt;
  DemoStateSaveResult result = saveDemoStateFile(*stateFile_, *device);
  if (result.saved)
    return std::nullopt;
  return result.error;
}

void DemoDevice::togglePlugged() {
  takeBackVanished();
  if (unplugged_) {
    SimulatedInterface device = std::move(*unplugged_);
    unplugged_.reset();
    transport_.plug(std::move(device));
    return;
  }
  if (const SimulatedInterface* device = transport_.find(path_)) {
    unplugged_ = *device;
    transport_.unplug(path_);
  }
}

}  // namespace trimwerk::sim
