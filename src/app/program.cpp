#include "app/program.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <thread>

#include "app/argument_text.h"
#include "app/console_text.h"
#include "app/user_language.h"
#include "link/connection.h"
#include "link/message_text.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/utf8_path.h"

namespace trimwerk::app {
namespace {

// --screenshot waits this long for the window (and a message box over it) to be painted.
constexpr int kScreenshotDelayMs = 500;

void complain(const std::string& message) {
  writeStandardError("trimwerk: " + message + "\n");
}

// The window as the screen shows it (with a message box that may stand over it); where the
// platform has no screen to read, as the window paints itself.
void saveScreenshot(QWidget& window, const QString& file) {
  QPixmap shot;
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen && QGuiApplication::platformName() != "offscreen") {
    // The frame and all of the window within it: wine without a window manager reports a frame
    // that leaves a column of the window out on either side.
    const QRect area = window.isVisible() ? window.frameGeometry().united(window.geometry())
                                          : screen->geometry();
    shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  }
  if (shot.isNull())
    shot = window.grab();
  const bool saved = shot.save(file);
  if (saved)
    writeStandardOutput("Screenshot saved to " + argumentBytes(file) + "\n");
  else
    complain("cannot save the screenshot to " + argumentBytes(file));
  // Leaves a message box's loop as well as the main loop, whichever runs now or comes next.
  const int exitCode = saved ? 0 : 1;
  QCoreApplication::exit(exitCode);
  QTimer::singleShot(0, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace

std::variant<std::unique_ptr<Program>, std::string> Program::create(
    const ProgramOptions& options, ProgramEnvironment environment) {
  std::unique_ptr<Program> program(new Program(options, std::move(environment)));
  link::ProgramState& state = program->state_;
  state.backupFolder = options.backupDir ? settings::pathFromUtf8(argumentBytes(*options.backupDir))
                                         : settings::defaultBackupFolder();
  if (auto error = program->openRig(options))
    return *error;
  program->runningTraceFile_ = options.traceFile;
  program->settingsFile_ = options.settingsFile;
  program->link_ = std::make_unique<link::LinkContext>(link::LinkContext{
      state, *program->pumped_, program->port_, program->strings_, program->pause_, {}});
  program->rig_->attach(*program->link_);
  return program;
}

Program::Program(const ProgramOptions&, ProgramEnvironment environment)
    : strings_(environment.language.value_or(userInterfaceLanguage())),
      idlePause_(environment.pause ? IdleWorkPause::waitingBy(std::move(environment.pause))
                                   : IdleWorkPause()),
      pause_([this](std::chrono::milliseconds duration) { idlePause_.pause(duration); }),
      usbTransportFactory_(std::move(environment.usbTransport)),
      frameBuilt_(std::move(environment.frameBuilt)),
      port_([this]() -> link::WindowPort& { return clientArea(); },
            [this] { return frame_ != nullptr; }, [this] { frame().show(); }),
      requestedEnd_(state_, [this] {
        if (frame_)
          frame_->commitFieldBeingEdited();
      }) {
  requestedEnd_.listen();
}

ui::qt::MainWindow& Program::frame() {
  if (!frame_)
    buildFrame();
  return *frame_;
}

void Program::buildFrame() {
  frame_ = std::make_unique<ui::qt::MainWindow>(state_, strings_);
  frame_->clientArea().setLink(link_.get());
  frame_->setTraceControl({[this](const QString& file) {
                             const auto error =
                                 rig_->startTrace(settings::pathFromUtf8(argumentBytes(file)));
                             return error ? QString::fromStdString(*error) : QString();
                           },
                           [this] { rig_->stopTrace(); }},
                          runningTraceFile_.value_or(QString()));
  if (DemoDevice* demo = demoDevice())
    frame_->setPlugToggle([demo] { demo->togglePlugged(); });
  if (frameBuilt_)
    frameBuilt_(*frame_);
  port_.windowBuilt();
}

Program::~Program() {
  if (link_)
    teardownLink(*link_);
}

std::optional<std::string> Program::openRig(const ProgramOptions& options) {
  rig::RigRequest request;
  if (options.demoPreset) {
    request.demoPreset = options.demoPreset->toStdString();
    if (options.demoState)
      request.demoState = settings::pathFromUtf8(argumentBytes(*options.demoState));
    for (const QString& name : options.demoFaults)
      request.demoFaults.push_back(name.toStdString());
  }
  if (options.traceFile)
    request.traceFile = settings::pathFromUtf8(argumentBytes(*options.traceFile));
  request.backupFolder = state_.backupFolder;
  auto opened = rig::DeviceRig::open(
      request, rig::RigEnvironment{strings_, usbTransportFactory_,
                                   [this](const rig::TraceStop& stop) { traceStopped(stop); },
                                   [](const std::string& error) { complain(error); }});
  if (auto* error = std::get_if<rig::RigError>(&opened))
    return error->message;
  rig_ = std::move(std::get<std::unique_ptr<rig::DeviceRig>>(opened));
  pumped_ = std::make_unique<EventLoopTransport>(rig_->transport());
  return std::nullopt;
}

void Program::traceStopped(const rig::TraceStop& stop) {
  complain("the trace file " + settings::utf8Path(stop.file) + " cannot be written (" + stop.reason +
           "); the trace stops here");
  // Told once the current exchange with the adapter is over, not in the middle of it.
  QTimer::singleShot(0, &clientArea(), [this, text = stop.text] {
    clientArea().showMessage(link::MessageOwner::MainWindow,
                             strings_.load(res::TextId::ApplicationError), text,
                             link::MessageIcon::Error);
  });
}

// The start-up, in the order the user meets it:
//  1. The connection: enumeration, identification, the block read with its three 20 ms pauses.
//     Its messages come as they arise; the window is built for them at once and stays hidden
//     until the connection is over, but a question first shows it (DeferredWindowPort).
//  2. The pauses, the only time anything else runs: the jobs queued here, building the frame
//     with its client area and then polishing them, each while at least 10 ms of a pause is left
//     (IdleWorkPause); what found no room runs after the read. The window's own work hides in the
//     time the adapter needs anyway.
//  3. The window shown, populated: when the ESC's block went straight into the fields, the read's
//     last pause follows the populate, and the window shows and paints itself in it.
//  4. Over it, the notice of changes an earlier requested end kept.
// (A rendering of the whole window into a scratch picture in the pauses would load the glyphs
// there too, but it paints everything twice and holds a second window-sized picture: more work
// and memory in all than it saves in time.)
void Program::start() {
  idlePause_.addJob([this] { frame(); });
  idlePause_.addJob([this] { frame().ensurePolished(); });
  port_.whenPopulated([this] { idlePause_.addJob([this] { showAndPaint(); }); });
  startupConnect(*link_);
  port_.whenPopulated({});
  idlePause_.runRemainingJobs();
  frame().show();
  if (requestedEnd_.exitStatus())
    return;  // the notice would be taken and shown to nobody
  if (auto notice = keptChangesNotice(state_.backupFolder, strings_))
    clientArea().showMessage(link::MessageOwner::MainWindow,
                             strings_.load(res::TextId::EscSettingsCaption), *notice,
                             link::MessageIcon::Information);
  // The file the program was started with (from the desktop, "trimwerk FILE"), once the ESC it
  // may be for has been read.
  if (settingsFile_)
    frame().openSettingsFileWhenEscConnected(*settingsFile_);
}

// Shows the window and has it paint its first frame now, inside a pause: the window system's
// answers (the window exposed) are taken from the queue, waiting for them without spinning, but no
// input and no device event, which would reach the link in the middle of its start-up connection.
// What the window system has not answered within the job's room is painted by the event loop
// afterwards. A window a question has put on the screen already paints itself there.
void Program::showAndPaint() {
  if (frame().isVisible())
    return;
  bool painted = false;
  bool roomUsedUp = false;
  QTimer room;
  room.setSingleShot(true);
  QObject::connect(&room, &QTimer::timeout, [&roomUsedUp] { roomUsedUp = true; });
  const QMetaObject::Connection connection = QObject::connect(
      &clientArea(), &ui::qt::ClientArea::painted, [&painted] { painted = true; });
  frame().show();
  room.start(IdleWorkPause::kJobRoom);
  while (!painted && !roomUsedUp)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::WaitForMoreEvents);
  QObject::disconnect(connection);
  paintedInStart_ = painted;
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
    if (program.paintedInStart())
      return 0;
    QObject::connect(
        &program.clientArea(), &ui::qt::ClientArea::painted, &program.clientArea(),
        [] { QCoreApplication::exit(0); }, Qt::SingleShotConnection);
  }
  return QApplication::exec();
}

}  // namespace trimwerk::app
