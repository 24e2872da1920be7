#include "app/program.h"

#include <QApplication>
#include <QKeySequence>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/demo_device.h"
#include "app/device_event_pump.h"
#include "hid/system_hid_transport.h"
#include "link/connection.h"
#include "link/report_trace.h"
#include "res/string_table.h"
#include "ui/qt/main_window.h"

namespace trimwerk::app {
namespace {

// Set in the environment, the program quits as soon as its window is shown (for start-up timing).
constexpr char kExitAfterShownVariable[] = "TRIMWERK_EXIT_AFTER_SHOWN";
// Set to a file name, the program saves a picture of its window there once it is painted, and
// quits (for documentation and for machines without a display).
constexpr char kScreenshotVariable[] = "TRIMWERK_SCREENSHOT";
constexpr int kScreenshotDelayMs = 500;

Language userInterfaceLanguage() {
  const QStringList languages = QLocale::system().uiLanguages();
  const QString name = languages.isEmpty() ? QLocale::system().name() : languages.first();
  return languageForLocaleName(name.toStdString());
}

void realPause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void complain(const std::string& message) {
  std::cerr << "trimwerk: " << message << '\n';
}

// The window as the screen shows it; where the platform has no screen to read, as it paints itself.
void saveScreenshot(QWidget& window, const QString& file) {
  QPixmap shot;
  if (QScreen* screen = window.screen(); screen && QGuiApplication::platformName() != "offscreen") {
    const QRect frame = window.frameGeometry();
    shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  }
  if (shot.isNull())
    shot = window.grab();
  if (shot.save(file)) {
    std::cout << "Screenshot saved to " << file.toStdString() << std::endl;
    QCoreApplication::exit(0);
  } else {
    complain("cannot save the screenshot to " + file.toStdString());
    QCoreApplication::exit(1);
  }
}

}  // namespace

int runProgram(const ProgramOptions& options) {
  const StringTable strings(userInterfaceLanguage());

  // The adapter: the demonstration device, or the real one on USB.
  std::unique_ptr<DemoDevice> demo;
  std::unique_ptr<HidTransport> usb;
  if (options.demoPreset) {
    std::optional<std::filesystem::path> stateFile;
    if (options.demoState)
      stateFile = std::filesystem::path(options.demoState->toStdString());
    auto created = DemoDevice::create(options.demoPreset->toStdString(), stateFile);
    if (auto* error = std::get_if<std::string>(&created)) {
      complain(*error);
      return 1;
    }
    demo = std::move(std::get<std::unique_ptr<DemoDevice>>(created));
  } else {
    usb = makeSystemHidTransport();
  }
  HidTransport* transport = demo ? &demo->transport() : usb.get();

  std::ofstream traceStream;
  std::unique_ptr<ReportTraceTransport> traced;
  if (options.traceFile) {
    traceStream.open(options.traceFile->toStdString(), std::ios::out | std::ios::trunc);
    if (!traceStream) {
      complain("cannot write the trace file " + options.traceFile->toStdString());
      return 1;
    }
    traced = std::make_unique<ReportTraceTransport>(*transport, traceStream, startTraceClock());
    transport = traced.get();
  }

  ProgramState state;
  qt::MainWindow window(state, strings);
  LinkContext link{state, *transport, window, strings, &realPause};
  window.setLink(&link);

  startupConnect(link);
  std::unique_ptr<DeviceEventPump> pump;
  if (state.notificationHandle)
    pump = std::make_unique<DeviceEventPump>(*state.notificationHandle);

  if (demo) {
    auto* plugToggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), &window);
    QObject::connect(plugToggle, &QShortcut::activated, &window,
                     [&demo] { demo->togglePlugged(); });
    QObject::connect(&window, &qt::MainWindow::blockWritten, &window, [&demo] {
      if (auto error = demo->saveState())
        complain(*error);
    });
  }

  window.show();
  if (qEnvironmentVariableIsSet(kExitAfterShownVariable))
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
  if (const QString file = qEnvironmentVariable(kScreenshotVariable); !file.isEmpty())
    QTimer::singleShot(kScreenshotDelayMs, &window,
                       [&window, file] { saveScreenshot(window, file); });
  const int exitCode = QApplication::exec();

  pump.reset();
  teardownLink(link);
  return exitCode;
}

}  // namespace trimwerk::app
