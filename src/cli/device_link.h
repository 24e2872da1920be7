// The link as trimwerk-cli uses it: the transport (USB, or the demonstration device; optionally
// traced), the program state and the link context over the console window. Each command opens
// one, connects once and lets it go.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cli/cli_options.h"
#include "link/connection.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "link/report_trace.h"
#include "sim/demo_device.h"

namespace trimwerk::cli {

// Why a link could not be opened, and the exit code that tells it.
struct LinkOpenError {
  int exitCode = 0;
  std::string message;  // English, one line; names the file
};

class DeviceLink {
 public:
  // What a link needs besides the request.
  struct Surroundings {
    link::WindowPort& window;
    const res::StringTable& strings;
    link::PauseFunction pause;
    // Makes the real transport (tests never reach it: they always give --demo).
    std::function<std::unique_ptr<link::HidTransport>()> makeUsb;
    std::filesystem::path backupFolder;  // empty: none could be found
    std::function<std::chrono::system_clock::time_point()> clock;
  };

  // Opens the transport that the request names, with the demonstration fault laid in wait.
  static std::variant<std::unique_ptr<DeviceLink>, LinkOpenError> open(const CliRequest& request,
                                                                       Surroundings surroundings);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Connects and reads the settings block, as the window does at start-up.
  link::ConnectionOutcome connect();

  link::LinkContext& context() { return *context_; }
  link::ProgramState& state() { return state_; }
  link::HidTransport& transport() { return *transport_; }
  sim::DemoDevice* demoDevice() { return demo_.get(); }

 private:
  DeviceLink() = default;

  std::unique_ptr<sim::DemoDevice> demo_;
  std::unique_ptr<link::HidTransport> usb_;
  std::ofstream traceStream_;
  std::unique_ptr<link::ReportTraceTransport> traced_;
  link::HidTransport* transport_ = nullptr;
  link::ProgramState state_;
  std::unique_ptr<link::LinkContext> context_;
};

// The exit code for a connection that did not end with a ready ESC.
int exitCodeFor(link::ConnectionOutcome outcome);

}  // namespace trimwerk::cli
