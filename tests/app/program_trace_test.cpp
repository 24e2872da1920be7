// The adapter trace in the window program: the targets it refuses (the same table as
// trimwerk-cli's), a trace that stops at its first failed write, and the menu's trace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>

#include "program_fixture.h"
#include "support/trace_targets.h"

namespace trimwerk::testing {
namespace {

TEST(ProgramTrace, NamingTheDemoStateFileIsRefusedBeforeTheStateIsTouched) {
  QTemporaryDir dir;
  const QString state = dir.filePath("esc.json");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.demoState = state;
  options.traceFile = state;
  {
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  auto created = app::Program::create(options);
  ASSERT_TRUE(std::holds_alternative<std::string>(created));
  QFile file(state);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "kept");
}

// The targets of the table that the window's command line can name.
std::vector<TraceTargetCase> windowTraceTargets() {
  std::vector<TraceTargetCase> targets;
  for (const TraceTargetCase& target : traceTargets()) {
    if (!target.settingsFileRun)
      targets.push_back(target);
  }
  return targets;
}

class ProgramTraceTargets : public ::testing::TestWithParam<TraceTargetCase> {};

TEST_P(ProgramTraceTargets, AreRefusedAtStartWithTheirReasonAndNothingIsTouched) {
  const TraceTargetCase& c = GetParam();
  QTemporaryDir dir;
  const TraceScene scene{dir.path().toStdString()};
  scene.make();
  const std::string target = c.target(scene);
  if (target.empty())
    GTEST_SKIP() << "this system cannot make " << c.name;
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.demoState = QString::fromStdString(scene.stateFile().string());
  options.backupDir = QString::fromStdString(scene.backupFolder().string());
  options.traceFile = QString::fromStdString(target);
  {
    auto created = app::Program::create(
        options, app::ProgramEnvironment{
                     res::Language::English, [](std::chrono::milliseconds) {}, nullptr, {}});
    const auto* error = std::get_if<std::string>(&created);
    ASSERT_NE(error, nullptr) << "the trace was taken";
    EXPECT_EQ(*error, traceRefusal(target, c.reason));
  }
  scene.expectUntouched(c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramTraceTargets, ::testing::ValuesIn(windowTraceTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgramTraceMenu : public ProgramFixture {};

// The Help menu's trace keeps to the same rules as --trace, while the state file is in use.
TEST_F(ProgramTraceMenu, RefusesTheStateFileAndTheBackupFolder) {
  QTemporaryDir dir;
  const TraceScene scene{dir.path().toStdString()};
  scene.make();
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.demoState = QString::fromStdString(scene.stateFile().string());
  options.backupDir = QString::fromStdString(scene.backupFolder().string());
  ASSERT_TRUE(startProgram(options));
  ui::qt::MainWindow& frame = program->frame();
  QAction* trace = frame.action(ui::qt::MainWindow::Command::AdapterTrace);
  for (const auto& [target, reason] :
       {std::pair{scene.stateFile().string(), kStateFileReason},
        std::pair{scene.backupFile().string(), kBackupFolderReason}}) {
    boxes.clear();
    frame.setFileChooser([path = QString::fromStdString(target)](QWidget*,
                                                                 ui::qt::MainWindow::FileQuestion,
                                                                 const QString&) { return path; });
    trace->trigger();
    EXPECT_FALSE(trace->isChecked()) << target;
    ASSERT_EQ(boxes.size(), 1u) << target;
    EXPECT_EQ(QString::fromStdU16String(boxes[0].text).toStdString(),
              "The adapter trace cannot be written:\r\n" + traceRefusal(target, reason));
  }
  frame.action(ui::qt::MainWindow::Command::ReadAgain)->trigger();
  program.reset();
  scene.expectUntouched("after the menu's trace");
}

class ProgramTraceRun : public ProgramFixture {};

TEST_F(ProgramTraceRun, ATraceThatCannotBeWrittenStopsAndIsToldOnce) {
  QTemporaryDir dir;
  const QString tracePath = dir.filePath("trace.txt");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.traceFile = tracePath;
  ASSERT_TRUE(startProgram(options));
  // A first store keeps the ESC's settings in a backup; the stores under the limit below then
  // find that backup holding the same bytes and write no file of their own.
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);
  const qint64 connected = QFileInfo(tracePath).size();
  ASSERT_GT(connected, 0);
  boxes.clear();
  {
    // The disk is full from here on: no file of this process grows.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(connected);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);  // a store: many lines
    QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);  // and another
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  QCoreApplication::processEvents();  // the box comes once the exchange is over
  std::vector<std::u16string> traceBoxes;
  for (const auto& box : boxes)
    if (box.caption == u"Application error")
      traceBoxes.push_back(box.text);
  ASSERT_EQ(traceBoxes.size(), 1u);
  EXPECT_EQ(traceBoxes[0], u"The trace file " + tracePath.toStdU16String() +
                               u" cannot be written (File too large). The trace stops here; the "
                               u"program goes on.");
  // Both stores went through all the same.
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const RecordedBox& box) {
                            return box.text ==
                                   u"The configuration parameters has been transfered "
                                   u"to the ESC successfully";
                          }),
            2);
  EXPECT_EQ(QFileInfo(tracePath).size(), connected);
}

}  // namespace
}  // namespace trimwerk::testing
