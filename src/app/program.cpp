#include "app/program.h"

#include <QApplication>
#include <QKeySequence>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <thread>

#include "app/argument_text.h"
#include "app/console_text.h"
#include "hid/system_hid_transport.h"
#include "link/connection.h"
#include "link/message_text.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"

namespace trimwerk::app {
namespace {

// "ESC settings", the caption of the program's own messages.
constexpr std::uint16_t kCaptionId = 20300;
// --screenshot waits this long for the window (and a message box over it) to be painted.
constexpr int kScreenshotDelayMs = 500;

res::Language userInterfaceLanguage() {
  const QStringList languages = QLocale::system().uiLanguages();
  const QString name = languages.isEmpty() ? QLocale::system().name() : languages.first();
  return res::languageForLocaleName(name.toStdString());
}

void complain(const std::string& message) {
  writeStandardError("trimwerk: " + message + "\n");
}

// The window as the screen shows it (with a message box that may stand over it); where the
// platform has no screen to read, as the window paints itself.
void saveScreenshot(QWidget& window, const QString& file) {
  QPixmap shot;
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen && QGuiApplication::platformName() != "offscreen") {
    const QRect area = window.isVisible() ? window.frameGeometry() : screen->geometry();
    shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  }
  if (shot.isNull())
    shot = window.grab();
  const bool saved = shot.save(file);
  if (saved)
    writeStandardOutput("Screenshot saved to " + file.toStdString() + "\n");
  else
    complain("cannot save the screenshot to " + file.toStdString());
  // Leaves a message box's loop as well as the main loop, whichever runs now or comes next.
  const int exitCode = saved ? 0 : 1;
  QCoreApplication::exit(exitCode);
  QTimer::singleShot(0, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace

std::variant<std::unique_ptr<Program>, std::string> Program::create(
    const ProgramOptions& options, ProgramEnvironment environment) {
  std::unique_ptr<Program> program(new Program(options, std::move(environment)));
  if (auto error = program->openTransport(options))
    return *error;
  link::ProgramState& state = program->state_;
  program->runningTraceFile_ = options.traceFile;
  program->link_ = std::make_unique<link::LinkContext>(link::LinkContext{
      state, *program->transport_, program->port_, program->strings_, program->pause_, {}});
  state.backupFolder = options.backupDir ? std::filesystem::path(options.backupDir->toStdString())
                                         : settings::defaultBackupFolder();
  if (program->demo_) {
    for (const QString& name : options.demoFaults) {
      if (auto fault = sim::demoFaultNamed(name.toStdString());
          fault && program->demo_->simulator().find(program->demo_->devicePath()))
        sim::armDemoFault(program->demo_->simulator().find(program->demo_->devicePath())->adapter,
                          *fault);
    }
    program->connectDemonstration();
  }
  return program;
}

Program::Program(const ProgramOptions&, ProgramEnvironment environment)
    : strings_(environment.language.value_or(userInterfaceLanguage())),
      pause_(environment.pause ? std::move(environment.pause)
                               : link::PauseFunction([this](std::chrono::milliseconds duration) {
                                   idlePause_.pause(duration);
                                 })),
      usbTransportFactory_(environment.usbTransport ? std::move(environment.usbTransport)
                                                    : &hid::makeSystemHidTransport),
      port_([this]() -> link::WindowPort& { return window(); },
            [this] { return frame_ != nullptr; }, [this] { frame().show(); }),
      requestedEnd_(state_, [this] {
        if (frame_)
          frame_->commitFieldBeingEdited();
      }) {
  requestedEnd_.listen();
}

ui::qt::ApplicationWindow& Program::frame() {
  if (!frame_)
    buildFrame();
  return *frame_;
}

void Program::buildFrame() {
  frame_ = std::make_unique<ui::qt::ApplicationWindow>(state_, strings_);
  frame_->client().setLink(link_.get());
  frame_->setTraceControl({[this](const QString& file) {
                             const auto error = startTrace(argumentBytes(file));
                             return error ? QString::fromStdString(*error) : QString();
                           },
                           [this] { stopTrace(); }},
                          runningTraceFile_.value_or(QString()));
  if (demo_) {
    auto* plugToggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), &frame_->client());
    QObject::connect(plugToggle, &QShortcut::activated, &frame_->client(),
                     [this] { demo_->togglePlugged(); });
  }
  port_.windowBuilt();
}

Program::~Program() {
  if (link_)
    teardownLink(*link_);
}

std::optional<std::string> Program::openTransport(const ProgramOptions& options) {
  if (options.demoPreset) {
    std::optional<std::filesystem::path> stateFile;
    if (options.demoState)
      stateFile = std::filesystem::path(argumentBytes(*options.demoState));
    auto created = DemoDevice::create(options.demoPreset->toStdString(), stateFile);
    if (auto* error = std::get_if<std::string>(&created))
      return *error;
    demo_ = std::move(std::get<std::unique_ptr<DemoDevice>>(created));
    transport_ = &demo_->transport();
  } else {
    usb_ = usbTransportFactory_();
    transport_ = usb_.get();
  }
  if (options.demoPreset && options.demoState)
    demoStateFile_ = argumentBytes(*options.demoState);
  // Always in the chain, so that a trace can be started while the adapter is open; it writes
  // nothing until a trace runs.
  traced_ = std::make_unique<link::ReportTraceTransport>(
      *transport_, [this](std::string_view line) { return !traceFile_ || traceFile_->write(line); },
      [this] { return traceClock_ ? traceClock_() : std::chrono::milliseconds(0); },
      [this] { traceStopped(); });
  transport_ = traced_.get();
  if (options.traceFile) {
    if (auto error = startTrace(argumentBytes(*options.traceFile)))
      return error;
  }
  pumped_ = std::make_unique<EventLoopTransport>(*transport_);
  transport_ = pumped_.get();
  return std::nullopt;
}

std::optional<std::string> Program::startTrace(const std::string& file) {
  stopTrace();
  auto opened = TraceFile::open(file, demoStateFile_);
  if (auto* error = std::get_if<std::string>(&opened))
    return *error;
  traceFile_ = std::move(std::get<std::unique_ptr<TraceFile>>(opened));
  traceClock_ = link::startTraceClock();
  return std::nullopt;
}

void Program::stopTrace() {
  traceFile_.reset();
  traceClock_ = {};
}

void Program::connectDemonstration() {
  // The state file follows every write to the settings page, also one that failed half-way (an
  // erased page), and is saved before the user is told how the write ended.
  link_->afterBlockWritten = [this]() -> std::optional<std::u16string> {
    const std::optional<std::string> error = demo_->saveState();
    if (!error)
      return std::nullopt;
    complain(*error);
    std::u16string text = strings_.load(20212);
    link::appendWithinBuffer(text, u"\r\n");
    link::appendWithinBuffer(text, link::utf16FromUtf8(*error));
    return text;
  };
}

void Program::traceStopped() {
  if (!traceFile_)
    return;
  const std::string reason = traceFile_->errorText();
  complain("the trace file " + traceFile_->path() + " cannot be written (" + reason +
           "); the trace stops here");
  const std::u16string text = link::formatText(
      strings_.load(20211), {std::u16string_view(link::utf16FromUtf8(traceFile_->path())),
                             std::u16string_view(link::utf16FromUtf8(reason))});
  // Told once the current exchange with the adapter is over, not in the middle of it.
  QTimer::singleShot(0, &window(), [this, text] {
    window().showMessage(link::MessageOwner::MainWindow, strings_.load(20001), text,
                         link::MessageIcon::Error);
  });
}

void Program::start() {
  // Work for the pauses of the start-up connection: building the window, and what showing it
  // would do anyway. The link builds the window at once if it needs it sooner. (A
  // rendering of the whole window into a scratch picture would load the glyphs there too, but
  // it paints everything twice and holds a second window-sized picture: more work and memory in
  // all than it saves in time.)
  idlePause_.addJob([this] { frame(); });
  idlePause_.addJob([this] { frame().ensurePolished(); });
  startupConnect(*link_);
  idlePause_.runRemainingJobs();
  frame().show();
  if (requestedEnd_.exitStatus())
    return;  // the notice would be taken and shown to nobody
  if (auto notice = keptChangesNotice(state_.backupFolder, strings_))
    window().showMessage(link::MessageOwner::MainWindow, strings_.load(kCaptionId), *notice,
                         link::MessageIcon::Information);
}

int runProgram(const ProgramOptions& options) {
  auto created = Program::create(options);
  if (auto* error = std::get_if<std::string>(&created)) {
    complain(*error);
    return 1;
  }
  Program& program = *std::get<std::unique_ptr<Program>>(created);
  // Armed before the start-up connection, whose message box may otherwise wait for a user.
  if (options.screenshot) {
    const QString file = *options.screenshot;
    QTimer::singleShot(kScreenshotDelayMs, QCoreApplication::instance(),
                       [&program, file] { saveScreenshot(program.frame(), file); });
  }
  program.start();
  // Asked to end while it started: its own loop would wait for an end that came already.
  if (const std::optional<int> status = program.requestedExitStatus())
    return *status;
  if (options.quitAfterShown) {
    QObject::connect(
        &program.window(), &ui::qt::MainWindow::painted, &program.window(),
        [] { QCoreApplication::exit(0); }, Qt::SingleShotConnection);
  }
  return QApplication::exec();
}

}  // namespace trimwerk::app
