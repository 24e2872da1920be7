// The whole program once the options are known: the strings in the user's language, the adapter
// transport (USB, or the demonstration device; optionally traced), the window in its frame, the
// start-up connection, device events from the event loop, and the release of the device watch and
// the session at the end.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/demo_device.h"
#include "app/device_event_pump.h"
#include "app/idle_work_pause.h"
#include "app/trace_file.h"
#include "link/hid_transport.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "link/report_trace.h"
#include "res/string_table.h"
#include "ui/qt/application_window.h"
#include "ui/qt/main_window.h"

namespace trimwerk::app {

// What the program takes from its surroundings; tests replace it.
struct ProgramEnvironment {
  std::optional<Language> language;  // default: the user's interface language
  PauseFunction pause;               // default: really wait, doing start-up work meanwhile
  // The adapter transport without --demo; default: USB through hidraw.
  std::function<std::unique_ptr<HidTransport>()> usbTransport;
};

class Program {
 public:
  // Builds everything up to the shown window. A start-up failure (state file refused, trace file
  // not writable) gives its message instead.
  static std::variant<std::unique_ptr<Program>, std::string> create(
      const ProgramOptions& options, ProgramEnvironment environment = {});
  ~Program();

  // Connects at start-up (its messages may come before the window appears), starts following
  // device events, shows the window.
  void start();

  // The client area with its 65 controls, and the frame around it with menus and status bar.
  qt::MainWindow& window() { return *window_; }
  qt::ApplicationWindow& frame() { return *frame_; }
  ProgramState& state() { return state_; }
  DemoDevice* demoDevice() { return demo_.get(); }

 private:
  Program(const ProgramOptions& options, ProgramEnvironment environment);
  std::optional<std::string> openTransport(const ProgramOptions& options);
  void connectDemonstration();
  void traceStopped();

  StringTable strings_;
  IdleWorkPause idlePause_;
  PauseFunction pause_;
  std::function<std::unique_ptr<HidTransport>()> usbTransportFactory_;
  std::unique_ptr<DemoDevice> demo_;
  std::unique_ptr<HidTransport> usb_;
  // Where the trace goes: the file while a trace runs (from --trace or the menu), else nowhere.
  // `demoStateFile` is the file the trace must never overwrite.
  std::optional<std::string> startTrace(const std::string& file);
  void stopTrace();
  std::unique_ptr<TraceFile> traceFile_;
  std::optional<std::string> demoStateFile_;
  TraceClock traceClock_;
  std::unique_ptr<ReportTraceTransport> traced_;
  std::unique_ptr<EventLoopTransport> pumped_;
  HidTransport* transport_ = nullptr;
  ProgramState state_;
  std::unique_ptr<qt::ApplicationWindow> frame_;
  qt::MainWindow* window_ = nullptr;  // the frame's central widget
  std::unique_ptr<LinkContext> link_;
};

// Runs the program in the QApplication that exists already and returns the process exit code. A
// start-up failure is told on standard error.
int runProgram(const ProgramOptions& options);

}  // namespace trimwerk::app
