// The link as trimwerk-cli uses it: the shared device set-up (src/rig: USB or the demonstration
// device, the trace, the state file, the locks), the program state and the link context over the
// console window. Each command opens one, connects once and lets it go.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cli/cli_options.h"
#include "link/connection.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "rig/device_rig.h"
#include "sim/demo_device.h"

namespace trimwerk::cli {

class ConsoleWindow;

// Why a link could not be opened, and the exit code that tells it.
struct LinkOpenError {
  int exitCode = 0;
  std::string message;  // one line; names the file
};

class DeviceLink {
 public:
  // What a link needs besides the request.
  struct Surroundings {
    ConsoleWindow& window;
    const res::StringTable& strings;
    link::PauseFunction pause;
    // Makes the real transport (tests never reach it: they always give --demo).
    std::function<std::unique_ptr<link::HidTransport>()> makeUsb;
    std::filesystem::path backupFolder;  // empty: none could be found
    std::function<std::chrono::system_clock::time_point()> clock;
  };

  // Opens the transport that the request names, with the demonstration fault laid in wait. The
  // files the command names are kept from the trace.
  static std::variant<std::unique_ptr<DeviceLink>, LinkOpenError> open(const CliRequest& request,
                                                                       Surroundings surroundings);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Connects and reads the settings block, as the window does at start-up.
  link::ConnectionOutcome connect();

  link::LinkContext& context() { return *context_; }
  link::ProgramState& state() { return state_; }
  link::HidTransport& transport() { return rig_->transport(); }
  sim::DemoDevice* demoDevice() { return rig_->demoDevice(); }

 private:
  DeviceLink() = default;

  std::unique_ptr<rig::DeviceRig> rig_;
  link::ProgramState state_;
  std::unique_ptr<link::LinkContext> context_;
};

// The exit code for a connection that did not end with a ready ESC.
int exitCodeFor(link::ConnectionOutcome outcome);

}  // namespace trimwerk::cli
