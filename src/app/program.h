// The whole program once the options are known: the strings in the user's language, the device
// set-up (src/rig: USB or the demonstration device, the trace, the state file, the locks), the
// window in its frame, the start-up connection, device events from the event loop, and the release
// of the device watch and the session at the end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/deferred_window_port.h"
#include "app/demo_device.h"
#include "app/device_event_pump.h"
#include "app/idle_work_pause.h"
#include "app/requested_end.h"
#include "link/hid_transport.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "res/string_table.h"
#include "rig/device_rig.h"
#include "ui/qt/client_area.h"
#include "ui/qt/main_window.h"

namespace trimwerk::app {

// What the program takes from its surroundings; tests replace it.
struct ProgramEnvironment {
  std::optional<res::Language> language;  // default: the user's interface language
  // How a pause between adapter commands waits, once the start-up work queued for the pauses has
  // run in it: given, it is asked for the whole pause and that work takes no time; default: the
  // work runs while enough of the pause is left, then a real sleep for the rest.
  link::PauseFunction pause;
  // The adapter transport without --demo; default: USB through hidraw.
  std::function<std::unique_ptr<link::HidTransport>()> usbTransport;
  // Told when the frame has been built, before anything reaches it (tests answer its boxes).
  std::function<void(ui::qt::MainWindow&)> frameBuilt;
};

class Program {
 public:
  // Builds everything up to the window, which start() builds. A start-up failure (state file
  // refused or in use, trace file refused) gives its message instead.
  static std::variant<std::unique_ptr<Program>, std::string> create(
      const ProgramOptions& options, ProgramEnvironment environment = {});
  ~Program();

  // Connects at start-up (its messages may come before the window appears, a question only over
  // it), starts following device events, shows the window, and names the changes an earlier
  // requested end kept.
  void start();

  // Ends the program as asked from outside (a signal, the session's end): the changes not stored
  // are kept in the backup folder, and the event loop ends with `exitStatus`.
  void endOnRequest(int exitStatus) { requestedEnd_.end(exitStatus); }
  // The exit status an end asked for; nullopt while none was asked for.
  std::optional<int> requestedExitStatus() const { return requestedEnd_.exitStatus(); }

  // The client area with its 65 controls, and the frame around it with menus and status bar.
  // Start-up builds them in the pauses of its connection; asking for them builds them now.
  ui::qt::ClientArea& clientArea() { return frame().clientArea(); }
  ui::qt::MainWindow& frame();
  link::ProgramState& state() { return state_; }
  // The window was shown and painted its first frame within start() (in the read's last pause).
  bool paintedInStart() const { return paintedInStart_; }
  DemoDevice* demoDevice() { return rig_ ? rig_->demoDevice() : nullptr; }

 private:
  Program(const ProgramOptions& options, ProgramEnvironment environment);
  std::optional<std::string> openRig(const ProgramOptions& options);
  void buildFrame();
  void showAndPaint();
  void traceStopped(const rig::TraceStop& stop);

  res::StringTable strings_;
  IdleWorkPause idlePause_;
  link::PauseFunction pause_;
  std::function<std::unique_ptr<link::HidTransport>()> usbTransportFactory_;
  std::function<void(ui::qt::MainWindow&)> frameBuilt_;
  std::unique_ptr<rig::DeviceRig> rig_;
  // The rig's transport, its device events delivered from the event loop.
  std::unique_ptr<EventLoopTransport> pumped_;
  link::ProgramState state_;
  std::unique_ptr<ui::qt::MainWindow> frame_;
  std::optional<QString> runningTraceFile_;  // --trace, for the frame's trace command
  std::optional<QString> settingsFile_;      // the settings file given on the command line
  DeferredWindowPort port_;
  std::unique_ptr<link::LinkContext> link_;
  RequestedEnd requestedEnd_;
  bool paintedInStart_ = false;
};

// Runs the program in the QApplication that exists already and returns the process exit code. A
// start-up failure is told on standard error.
int runProgram(const ProgramOptions& options);

}  // namespace trimwerk::app
