// The demonstration mode's device: the simulated adapter and ESC from a preset or a state file,
// the state file kept up to date after every step of a block write (the erase, each data block)
// and after the write, and unplugging and re-plugging the simulated adapter on request. Both
// programs use it through the device set-up (src/rig).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "sim/simulated_hid_transport.h"

namespace trimwerk::sim {

class DemoDevice {
 public:
  // The preset's device, or the state file's when `stateFile` names an existing file. A state file
  // that cannot be read or is refused gives the error message instead (the file is left alone).
  static std::variant<std::unique_ptr<DemoDevice>, std::string> create(
      const std::string& preset, const std::optional<std::filesystem::path>& stateFile);

  link::HidTransport& transport() { return transport_; }

  // The simulated far end, for tests and demonstrations that want to change it (inject a fault).
  SimulatedHidTransport& simulator() { return transport_; }
  const std::string& devicePath() const { return path_; }

  // Writes the device's state to the state file, if there is one. Returns an error message when
  // the file could not be written: the simulated ESC has not kept what it holds now.
  std::optional<std::string> saveState();

  // Unplugs the simulated adapter when it is plugged in, plugs it back in (with everything its ESC
  // holds) when it is not. Each produces the removal or arrival event.
  void togglePlugged();

  bool isPlugged() const { return !unplugged_.has_value(); }

 private:
  DemoDevice(SimulatedInterface device, std::optional<std::filesystem::path> stateFile);
  void takeBackVanished();

  SimulatedHidTransport transport_;
  std::string path_;
  std::optional<std::filesystem::path> stateFile_;
  std::optional<SimulatedInterface> unplugged_;
};

}  // namespace trimwerk::sim
