#include "app/demo_device.h"

#include "sim/demo_presets.h"
#include "sim/demo_state_file.h"

namespace trimwerk::app {

std::variant<std::unique_ptr<DemoDevice>, std::string> DemoDevice::create(
    const std::string& preset, const std::optional<std::filesystem::path>& stateFile) {
  std::optional<sim::SimulatedInterface> device;
  if (stateFile) {
    sim::DemoStateFileResult loaded = sim::loadDemoStateFile(*stateFile);
    if (loaded.status == sim::DemoStateFileStatus::Refused)
      return loaded.error;
    if (loaded.status == sim::DemoStateFileStatus::Loaded)
      device = std::move(loaded.interface);
  }
  if (!device)
    device = sim::demoPresetInterface(preset);
  if (!device)
    return "unknown demonstration preset '" + preset + "'";
  return std::unique_ptr<DemoDevice>(new DemoDevice(std::move(*device), stateFile));
}

DemoDevice::DemoDevice(sim::SimulatedInterface device,
                       std::optional<std::filesystem::path> stateFile)
    : path_(device.path), stateFile_(std::move(stateFile)) {
  transport_.plug(std::move(device));
}

std::optional<std::string> DemoDevice::saveState() {
  if (!stateFile_)
    return std::nullopt;
  const sim::SimulatedInterface* device = unplugged_ ? &*unplugged_ : transport_.find(path_);
  if (!device)
    return std::nullopt;
  sim::DemoStateSaveResult result = sim::saveDemoStateFile(*stateFile_, *device);
  if (result.saved)
    return std::nullopt;
  return result.error;
}

void DemoDevice::togglePlugged() {
  if (unplugged_) {
    sim::SimulatedInterface device = std::move(*unplugged_);
    unplugged_.reset();
    transport_.plug(std::move(device));
    return;
  }
  if (const sim::SimulatedInterface* device = transport_.find(path_)) {
    unplugged_ = *device;
    transport_.unplug(path_);
  }
}

}  // namespace trimwerk::app
