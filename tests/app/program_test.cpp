/*
 * Drives the window program end to end against simulated adapters and ESCs, checking what the user
 * sees: window title, field texts and enabled states, message boxes and questions, and the order
 * of start-up steps. Most tests build the program through ProgramFixture with a demo preset, then
 * act on the client area by typing, clicking controls, pressing Ctrl+U or triggering menu actions.
 * They read back the fixture's recorded boxes, questions, pauses and start-up steps, plus the
 * session state, parameter block and simulated EEPROM. The one test without the fixture runs the
 * real start-up with its pauses slept. Loops that start a preset more than once reset the program
 * between runs, so each start begins from nothing.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "hid/system_hid_transport.h"
#include "program_fixture.h"
#include "settings/unsaved_notice.h"
#include "sim/demo_presets.h"
#include "support/expected_checksum.h"
#include "support/modal_leaver.h"
#include "ui/qt/message_box.h"
#include "ui/qt/transfer_progress.h"

namespace trimwerk::testing {
namespace {

using namespace std::chrono_literals;

// Prefix of the unplug message; it is compared against only the first kConnectionLost.size()
// characters of the box, so the rest of the text can change freely.
constexpr std::u16string_view kConnectionLost =
    u"The USB Connection between WAVEPUCK/TuneCUBE and PC was lost. To update the ESC do the "
    u"following:";

// Per-preset expectations for one start-up: the title and version fields the read fills in, which
// control groups the ESC family enables, and the pole count text shown.
struct PresetCase {
  const char* preset;
  const char* title;
  const char* adapterVersion;
  const char* bootloaderVersion;
  const char* firmwareVersion;
  const char* iPartLabel;
  bool motorFieldsEnabled;    // 1013, 1019, 1021: not for ORCA
  bool warningLimitsEnabled;  // 1028 ... 1033: TALON with the extended block
  const char* poleCountShown;
};

// Parameterised over PresetCase so each demo preset runs the same start-up checks under its own
// test name.
class StartUp : public ProgramFixture, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(StartUp, ConnectsReadsAndShowsThePresetsEsc) {
  const PresetCase& c = GetParam();
  ASSERT_TRUE(startDemo(c.preset));
  // A normal start-up with a readable ESC shows no message box at all.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(clientArea().windowTitle(), c.title);
  EXPECT_EQ(textOf(224), "WAVEPUCK");
  EXPECT_EQ(textOf(225), c.adapterVersion);
  EXPECT_EQ(textOf(227), c.bootloaderVersion);
  EXPECT_EQ(textOf(229), c.firmwareVersion);
  EXPECT_EQ(textOf(212), c.iPartLabel);
  // The store control 1034 and the field 1006 are enabled for every preset, unlike the
  // family-dependent groups checked below.
  EXPECT_TRUE(enabled(1034));
  EXPECT_TRUE(enabled(1006));
  // The streamed id names the failing control, because one EXPECT covers several ids.
  for (int id : {1013, 1019, 1021})
    EXPECT_EQ(enabled(id), c.motorFieldsEnabled) << id;
  for (int id = 1028; id <= 1033; ++id)
    EXPECT_EQ(enabled(id), c.warningLimitsEnabled) << id;
  EXPECT_EQ(textOf(1006), "5600mV");
  EXPECT_EQ(textOf(1019), c.poleCountShown);
  // The fixture records each pause asked for instead of sleeping; three reads of the block mean
  // three 20 ms pauses, none of them elsewhere in the start-up.
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(3, 20ms));  // the block read
}

INSTANTIATE_TEST_SUITE_P(
    Presets, StartUp,
    ::testing::Values(
        // ORCA never writes the pole count field: it keeps its initial "2".
        PresetCase{"orca", "Trimwerk (Version 01.01.00): Verbunden mit ORCA 60", "2.1", "1.4",
                   "0.2", "I-Anteil", false, false, "2"},
        PresetCase{"talon", "Trimwerk (Version 01.01.00): Verbunden mit TALON 160", "2.3", "2.1",
                   "0.3", "Ri.-Comp.", true, false, "14"},
        PresetCase{"talon-ext", "Trimwerk (Version 01.01.00): Verbunden mit TALON 200", "2.4",
                   "2.2", "0.4", "Ri.-Comp.", true, true, "14"},
        PresetCase{"vesta", "Trimwerk (Version 01.01.00): Verbunden mit VESTA Zev 120", "2.5",
                   "3.1", "0.1", "Ri.-Comp.", true, false, "14"}),
    [](const auto& info) {
      std::string name = info.param.preset;
      // gtest parameter names allow only letters, digits and underscores, so dashes are dropped:
      // "talon-ext" becomes "talonext".
      name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
      return name;
    });

// The start-up's order as the user meets it: the window is built in the block read's first
// pause, or at once for a message that comes sooner; the connection's messages come before the
// window is shown, a question over the shown window, the notice of kept changes over the shown,
// populated window at the end. A populated window shows and paints itself in the read's last
// pause, which follows the populate.
struct StartOrderCase {
  const char* name;
  const char* preset;
  bool keptChanges;  // an earlier requested end kept changes in the backup folder
  std::vector<std::string> seen;
  std::u16string_view firstBox;  // the start of the first box's text; empty for none
};

// gtest prints a failing parameter with PrintTo; printing only the name keeps the output readable
// instead of a byte dump of a struct holding a vector and a string_view.
void PrintTo(const StartOrderCase& c, std::ostream* out) {
  *out << c.name;
}

class StartOrder : public ProgramFixture, public ::testing::WithParamInterface<StartOrderCase> {};

TEST_P(StartOrder, MessagesComeInTheOrderOfTheStartUp) {
  const StartOrderCase& c = GetParam();
  if (c.keptChanges) {
    // The backup folder may not exist yet in a fresh fixture, and the kept file must exist before
    // the notice can point at it.
    std::filesystem::create_directories(backupFolder);
    const std::filesystem::path kept = backupFolder / "TALON-160-20261212-203015-unsaved.json";
    std::ofstream(kept) << "{}";
    // Registers the kept file so the start-up shows the kept-changes notice, the last entry the
    // KeptChanges case expects in its seen list.
    ASSERT_EQ(settings::addUnsavedNotice(backupFolder, kept), "");
  }
  app::ProgramOptions options;
  options.demoPreset = QString::fromLatin1(c.preset);
  ASSERT_TRUE(startProgram(options, res::Language::English, {}, /*activate=*/false));
  // The seen lists are compared in full and in order, so an extra, missing or moved step fails the
  // case.
  EXPECT_EQ(seen, c.seen);
  // Even the start-ups that end in a message or a question leave the frame visible.
  EXPECT_TRUE(program->frame().isVisible());
  if (c.firstBox.empty()) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_FALSE(boxes.empty());
    // Only the start of the text is fixed; the full text is streamed on failure to show what was
    // shown instead.
    EXPECT_TRUE(boxes[0].text.starts_with(c.firstBox))
        << QString::fromStdU16String(boxes[0].text).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartOrder,
    ::testing::Values(StartOrderCase{"Populated",
                                     "talon-ext",
                                     false,
                                     {"built, adapter open", "pause", "pause", "painted", "pause"},
                                     {}},
                      StartOrderCase{
                          "NoEsc",
                          "no-esc",
                          false,
                          {"built", "message, no window"},
                          u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC."},
                      StartOrderCase{"ErasedSettings",
                                     "erased",
                                     false,
                                     {"built, adapter open", "pause", "question over the window"},
                                     {}},
                      StartOrderCase{"KeptChanges",
                                     "talon",
                                     true,
                                     {"built, adapter open", "pause", "pause", "painted", "pause",
                                      "message over the window"},
                                     u"Trimwerk was last ended without its window being closed"}),
    [](const auto& info) { return std::string(info.param.name); });

class ProgramRun : public ProgramFixture {};

// The start-up as the program runs it, its pauses slept: the window is built while the link waits
// for the adapter, takes the progress it missed, and is shown populated. Nothing is touched before
// start(), so that nothing builds the window early.
TEST(RealStartUp, BuildsTheWindowWhileTheLinkWaitsAndShowsItPopulated) {
  // The real start-up gets its own temporary backup folder, removed with the test, so it writes
  // nothing into a shared one.
  QTemporaryDir backups;
  app::ProgramOptions options;
  options.demoPreset = QStringLiteral("talon-ext");
  options.backupDir = backups.path();
  auto created =
      app::Program::create(options, app::ProgramEnvironment{res::Language::English, {}, {}, {}});
  // create yields either the program or, as other tests use, an error string; only the program
  // alternative lets the test go on.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Program>>(created));
  app::Program& program = *std::get<std::unique_ptr<app::Program>>(created);
  // A message box would wait for a user: one that opens is noted and closed.
  bool boxShown = false;
  QTimer watchdog;
  // A modal box runs its own event loop, so this timer still fires inside it; closing the box lets
  // start() return instead of waiting forever.
  QObject::connect(&watchdog, &QTimer::timeout, [&boxShown] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      boxShown = true;
      box->close();
    }
  });
  // Polls every 50 ms, often enough to close a box well within the test's run time.
  watchdog.start(50);

  const auto begun = std::chrono::steady_clock::now();
  program.start();
  // Three reads with 20 ms pauses each, as the fixture runs record, give at least 3 × 20 = 60 ms
  // once the pauses are really slept.
  EXPECT_GE(std::chrono::steady_clock::now() - begun, 60ms) << "the block read's pauses";
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(program.frame().isVisible());
  EXPECT_EQ(program.clientArea().windowTitle(),
            "Trimwerk (Version 01.01.00): Verbunden mit TALON 200");
  auto* bec = qobject_cast<QLineEdit*>(program.clientArea().control(1006));
  ASSERT_NE(bec, nullptr);
  EXPECT_EQ(bec->text(), "5600mV");
  // The progress widget is found as a child of the client area; it exists after the read but must
  // be hidden again.
  auto* progress = program.clientArea().findChild<ui::qt::TransferProgress*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible()) << "the read's progress ended with the read";
}

TEST_F(ProgramRun, TheWindowIsShownInItsFrameWithTheSameTitle) {
  ASSERT_TRUE(startDemo("talon-ext"));
  ui::qt::MainWindow& frame = program->frame();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_TRUE(frame.isWindow());
  // The frame is the top-level window; the client area is a child widget, so isWindow is false for
  // it.
  EXPECT_FALSE(clientArea().isWindow()) << "the client area lies inside the frame";
  EXPECT_EQ(clientArea().parentWidget(), &frame);
  // The client area keeps a fixed size of 920 × 648 inside the frame.
  EXPECT_EQ(clientArea().size(), QSize(920, 648));
  EXPECT_EQ(frame.windowTitle(), clientArea().windowTitle());
  EXPECT_EQ(frame.connectionText(), "WAVEPUCK with TALON 200");
}

TEST_F(ProgramRun, AdapterWithoutUsableEscEndsWithoutAConnection) {
  const std::pair<const char*, std::u16string_view> cases[] = {
      {"no-esc", u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.  To update"},
      {"bootloader", u"A WAVEPUCK/TuneCUBE has found on USB Port which is in wrong mode. To"},
  };
  for (const auto& [preset, text] : cases) {
    // Each preset is judged on its own boxes only, so the list is cleared before each start.
    boxes.clear();
    ASSERT_TRUE(startDemo(preset));
    ASSERT_EQ(boxes.size(), 1u) << preset;
    EXPECT_TRUE(boxes[0].text.starts_with(text)) << preset;
    EXPECT_EQ(boxes[0].icon, link::MessageIcon::Information);
    EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");
    EXPECT_FALSE(enabled(1034));
    // With no ESC connected, the adapter version field shows zeros instead of the last adapter's
    // version.
    EXPECT_EQ(textOf(225), "0.0.0");
    // Destroys the program so the next preset starts a new one.
    program.reset();
  }
}

TEST_F(ProgramRun, AnEditStoredReachesTheEscWithAValidChecksum) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "6000");
  // Clicking control 1034 stores the edited block in the ESC; its success box is the only box
  // expected.
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"The configuration parameters has been transfered to the ESC successfully");
  params::EscParameterBlock stored;
  // The TALON 160 block is 80 bytes, so the first 80 EEPROM bytes are read back as the stored
  // block.
  std::copy_n(esc().eeprom.begin(), 80, stored.bytes().begin());
  EXPECT_EQ(stored.get(params::field::becVoltage), 6000);
  EXPECT_EQ(stored.get(params::field::settingsChecksumStandard),
            expectedChecksum(stored.bytes(), 76));
  // After a store, the block held in memory equals what the ESC now holds.
  EXPECT_EQ(stored, state().block);
}

TEST_F(ProgramRun, LoadDefaultsOfTheExtendedTalonGivesTheNinetyTwoByteForm) {
  ASSERT_TRUE(startDemo("talon-ext"));
  // Sets maxMotorCurrent to a value the defaults must overwrite, so the later check of 250 proves
  // the defaults were loaded.
  typeInto(1030, "100");
  EXPECT_EQ(state().block.get(params::field::maxMotorCurrent), 100);
  // The runner stands in for the defaults dialog and returns the chosen entry, here 3, without
  // showing anything.
  clientArea().setDefaultsDialogRunner([](QWidget*) { return 3; });  // Helicopter
  QTest::mouseClick(clientArea().control(1009), Qt::LeftButton);
  // Loading defaults on the extended TALON switches the block to its 92-byte form.
  EXPECT_EQ(state().block.blockLength(), 92);
  EXPECT_EQ(state().block.get(params::field::maxMotorCurrent), 250);  // size 200
  EXPECT_EQ(state().block.get(params::field::slewRatePos), 8000);
  EXPECT_EQ(textOf(1030), "250A");
  EXPECT_EQ(textOf(1026), "8000ms");
  // The defaults also reach the combo box 1014, whose current index becomes 1.
  EXPECT_EQ(qobject_cast<QComboBox*>(clientArea().control(1014))->currentIndex(), 1);  // "Governor"
}

TEST_F(ProgramRun, LoadDefaultsPerFamily) {
  // Each family's defaults for choice 2 give its own slewRatePos; ORCA's table gives 500, the
  // others 1000.
  const std::pair<const char*, std::uint16_t> cases[] = {
      {"orca", 500},  // slewRatePos of the ORCA table, Sports plane
      {"talon", 1000},
      {"vesta", 1000},
  };
  for (const auto& [preset, slewRatePos] : cases) {
    ASSERT_TRUE(startDemo(preset));
    // 1500 differs from every expected default, so a slewRatePos equal to the expected one can
    // only come from the defaults.
    typeInto(1026, "1500");
    clientArea().setDefaultsDialogRunner([](QWidget*) { return 2; });
    QTest::mouseClick(clientArea().control(1009), Qt::LeftButton);
    // These families keep the 80-byte block, unlike the 92 bytes of the extended TALON.
    EXPECT_EQ(state().block.blockLength(), 80) << preset;
    EXPECT_EQ(state().block.get(params::field::slewRatePos), slewRatePos) << preset;
    // The field text follows the block: 500 shows as "500ms", 1000 as "1000ms".
    EXPECT_EQ(textOf(1026), QStringLiteral("%1ms").arg(slewRatePos)) << preset;
    program.reset();
  }
}

TEST_F(ProgramRun, UnplugAndReplugFollowTheAdapter) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");  // in memory only; the ESC still holds 5600

  // Ctrl+U toggles the demonstration adapter: the first press unplugs it, the next one plugs it
  // back in.
  QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);  // the demonstration's unplug
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.substr(0, kConnectionLost.size()), kConnectionLost);
  // The title is recorded when the box appears, so this checks that the window already shows
  // "Nicht verbunden" before the box is up.
  EXPECT_EQ(boxes[0].titleWhenShown, "Trimwerk (Version 01.01.00): Nicht verbunden")
      << "the window is refreshed before the box";
  // Both editing and storing are disabled while no ESC is connected.
  for (int id : {1006, 1009, 1019, 1034})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(textOf(1006), "7000mV") << "the fields keep their texts";

  // The answer is an index into the question's answers: 1 picks "Take the ESC's settings".
  answers = {1};                                                   // take the ESC's settings
  QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);  // and plug it back in
  // Replugging adds no message box; the only new dialog is the question.
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_EQ(questions.size(), 1u) << "the typed change is not replaced without asking";
  EXPECT_EQ(questions[0].answers,
            (std::vector<std::u16string>{u"Keep my changes", u"Take the ESC's settings"}));
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_TRUE(enabled(1034));
  // Taking the ESC's settings replaces the typed 7000 with the 5600 the ESC still holds.
  EXPECT_EQ(textOf(1006), "5600mV") << "repopulated from the ESC";
}

TEST_F(ProgramRun, ChangesNotStoredAreKeptOnReplugWhenTheUserSaysSo) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");
  QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);
  QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);  // the question is closed: keep
  // With no answer queued, the question is closed, which keeps the typed change, as the checks
  // below show.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(textOf(1006), "7000mV");
  EXPECT_EQ(state().block.get(params::field::becVoltage), 7000);
  EXPECT_TRUE(enabled(1034));
  // The kept value is only in memory, so the state still reports changes not yet stored.
  EXPECT_TRUE(hasUnstoredChanges(state()));
}

TEST_F(ProgramRun, ATransferFailureShowsBothBoxesAndClosesTheSession) {
  ASSERT_TRUE(startDemo("talon"));
  // Makes the first WriteDataBlock fail with an error reply carrying 0x102, which the first box
  // shows as 0x00000102-0x00000000.
  sim::failNth(esc(), link::CommandCode::WriteDataBlock, 1, sim::FaultKind::ErrorReply, 0x102);
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);

  // The two boxes of the failure, then the way back: the backup from before the write.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, u"Communication error");
  EXPECT_EQ(boxes[0].icon, link::MessageIcon::Error);
  EXPECT_EQ(boxes[0].text,
            u"Error when writing last EEPROM data block. Data writing is canceled.\r\n"
            u"System has error code 0x00000102-0x00000000");
  EXPECT_TRUE(boxes[1].text.starts_with(u"The communication with the ESC was interrupted"));
  EXPECT_TRUE(
      boxes[2].text.starts_with(u"Your values are still in the window: store them again. "
                                u"The ESC's settings from before the write are in "));
  // The failed write closes the session, so the title falls back to "Nicht verbunden".
  EXPECT_FALSE(state().session.isOpen());
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");
}

TEST_F(ProgramRun, TraceHasALinePerReportOfTheConnection) {
  QTemporaryDir dir;
  const QString tracePath = dir.filePath("trace.txt");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.traceFile = tracePath;
  ASSERT_TRUE(startProgram(options));
  program.reset();  // closes the trace

  QFile file(tracePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // GetAdapterInfo, the descriptor, the type record and the three reads of the block, each out
  // and in.
  ASSERT_EQ(lines.size(), 12);
  // Each line is a decimal number, the direction, then exactly 60 lowercase hex bytes, each after
  // one space.
  const QRegularExpression line(QStringLiteral("^\\d+ (OUT|IN)( [0-9a-f]{2}){60}$"));
  for (const QString& l : lines)
    EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
  // section(' ', 1) drops the leading number, so only the direction and the bytes are compared.
  EXPECT_TRUE(lines[0].section(' ', 1).startsWith("OUT 01 08 00 00 00")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].section(' ', 1).startsWith("IN 02")) << lines[1].toStdString();
  // Even indices are the OUT lines of successive exchanges: 2 is the descriptor request, 4 the
  // type record request, 6 the first read of the block.
  EXPECT_TRUE(lines[2].section(' ', 1).startsWith("OUT 01 1d 08 00 20 00 00 00 e0 ff ff ff"));
  EXPECT_TRUE(lines[4].section(' ', 1).startsWith("OUT 01 22 00 00"));
  EXPECT_TRUE(lines[6].section(' ', 1).startsWith("OUT 01 1d 08 00 04 00 00 00 00 00 00 00"));
}

// Counts non-empty lines, or -1 when the file cannot be opened, so a missing trace file is told
// apart from an empty one.
int lineCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return -1;
  return static_cast<int>(
      QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts).size());
}

TEST_F(ProgramRun, TheAdapterTraceStartsAndStopsFromTheMenu) {
  QTemporaryDir dir;
  const QString tracePath = dir.filePath("menu-trace.txt");
  ASSERT_TRUE(startDemo("talon"));
  ui::qt::MainWindow& frame = program->frame();
  // The file chooser is replaced so that starting the trace picks tracePath without a dialog.
  frame.setFileChooser(
      [&](QWidget*, ui::qt::MainWindow::FileQuestion, const QString&) { return tracePath; });
  QAction* trace = frame.action(ui::qt::MainWindow::Command::AdapterTrace);
  ASSERT_TRUE(trace->isEnabled());
  EXPECT_FALSE(trace->isChecked());

  trace->trigger();
  EXPECT_TRUE(trace->isChecked());
  // 0 rather than -1: starting the trace creates the file, but nothing is written until an
  // exchange happens.
  EXPECT_EQ(lineCount(tracePath), 0) << "nothing exchanged yet";
  frame.action(ui::qt::MainWindow::Command::ReadAgain)->trigger();
  // The read again: GetAdapterInfo, descriptor, type record, the three reads, each out and in.
  EXPECT_EQ(lineCount(tracePath), 12);

  trace->trigger();
  EXPECT_FALSE(trace->isChecked());
  EXPECT_EQ(frame.messageText(), "Adapter trace saved to " + tracePath);
  frame.action(ui::qt::MainWindow::Command::ReadAgain)->trigger();
  // Still the 12 lines of the first read again: after the stop, the second read adds none.
  EXPECT_EQ(lineCount(tracePath), 12) << "a stopped trace takes no more lines";
  // Neither starting nor stopping the trace shows a message box; the stop is reported in the
  // frame's message text.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ProgramRun, ATraceStartedByTheOptionIsShownRunningAndStopsFromTheMenu) {
  QTemporaryDir dir;
  const QString tracePath = dir.filePath("trace.txt");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.traceFile = tracePath;
  ASSERT_TRUE(startProgram(options));
  QAction* trace = program->frame().action(ui::qt::MainWindow::Command::AdapterTrace);
  // A trace begun through the option shows as checked, so the menu can stop it.
  EXPECT_TRUE(trace->isChecked());
  trace->trigger();
  EXPECT_FALSE(trace->isChecked());
  program->frame().action(ui::qt::MainWindow::Command::ReadAgain)->trigger();
  // The 12 lines are the start-up connection's; the read after the stop adds none.
  EXPECT_EQ(lineCount(tracePath), 12) << "only the start-up connection";
}

// The recovery question of an ESC without valid settings is about what the window shows: it comes
// over the window, on the screen by then, and Escape leaves it with "Not now".
TEST_F(ProgramRun, TheRecoveryQuestionComesOverTheShownWindowAndEscapeSaysNotNow) {
  app::ProgramOptions options;
  options.demoPreset = QStringLiteral("erased");
  ASSERT_TRUE(startProgram(options));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].frameVisible);
  EXPECT_EQ(questions[0].answers, (std::vector<std::u16string>{u"Load defaults", u"Not now"}));
  // dismissAnswer is the index taken when the question is dismissed: 1, "Not now".
  EXPECT_EQ(questions[0].dismissAnswer, 1);
  program.reset();

  bool visibleWhenAsked = false;
  // ModalLeaver presses Escape on the modal that appears; its callback records whether the frame
  // was already visible at that moment.
  ModalLeaver user(Leave::Escape,
                   [&](QWidget*) { visibleWhenAsked = program->frame().isVisible(); });
  ASSERT_TRUE(startProgram(options, res::Language::English, [](app::Program& p) {
    // The real question box is installed here so Escape reaches an actual dialog instead of the
    // fixture's recorder.
    p.clientArea().setQuestionPresenter(&ui::qt::askQuestionBox);
  }));
  EXPECT_EQ(user.left(), 1);
  EXPECT_FALSE(user.stuck()) << "Escape left the question";
  EXPECT_TRUE(visibleWhenAsked);
  // "Not now" leaves the settings marked missing and the block invalid; nothing was loaded.
  EXPECT_TRUE(state().settingsMissing) << "not now";
  EXPECT_FALSE(state().blockValid);
}

TEST_F(ProgramRun, WithoutOptionsItLooksForAnAdapterOnUsb) {
  // The USB transport here is an empty device tree: the start-up ends in the no-adapter message.
  ASSERT_TRUE(startProgram(app::ProgramOptions{}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.starts_with(
      u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the following:"));
  EXPECT_FALSE(state().session.isOpen());
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");

  // And it follows that tree: an adapter plugged in is connected and read.
  usbDevices->plug(sim::adapterInterface("/dev/hidraw7"));
  EXPECT_TRUE(state().session.isOpen());
  EXPECT_EQ(state().session.devicePath, "/dev/hidraw7");
}

// The machine's own USB, only when asked for: it enumerates the machine's HID devices and opens
// any adapter it finds.
TEST_F(ProgramRun, WithoutOptionsOnThisMachinesUsbWhenAskedFor) {
  // Runs against real hardware only when TRIMWERK_TEST_REAL_USB is exactly "1"; otherwise the test
  // is skipped.
  if (qEnvironmentVariable("TRIMWERK_TEST_REAL_USB") != "1")
    GTEST_SKIP() << "set TRIMWERK_TEST_REAL_USB=1 to run the program on this machine's USB";
  for (const link::HidInterfaceInfo& present :
       hid::makeSystemHidTransport()->enumerate().value_or(std::vector<link::HidInterfaceInfo>{})) {
    // The test expects the no-adapter message, so a machine with an adapter of the program's
    // vendor id is skipped instead of failing.
    if (present.knownAttributes && present.knownAttributes->vendorId == link::kVendorId)
      GTEST_SKIP() << "an adapter is plugged into this machine";
  }
  usbTransport = nullptr;  // the program's own default
  ASSERT_TRUE(startProgram(app::ProgramOptions{}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.starts_with(
      u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the following:"));
  EXPECT_FALSE(state().session.isOpen());
}

TEST_F(ProgramRun, FailedDeviceRegistrationTellsTheUserAndQuits) {
  app::ProgramOptions options;
  options.demoPreset = "talon";
  ASSERT_TRUE(startProgram(
      options, res::Language::English,
      [](app::Program& p) { p.demoDevice()->simulator().failWatch = true; },
      /*activate=*/false));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Application error");
  EXPECT_EQ(boxes[0].text,
            u"Error on registration of Windows device message handler. New device could not be "
            u"deteced on USB port.Program is closed.");
  EXPECT_EQ(boxes[0].icon, link::MessageIcon::Error);
  EXPECT_FALSE(state().session.isOpen());

  // The quit was posted: the program's event loop ends as soon as it runs, with exit code 0.
  QTimer safety;  // ends the loop if no quit was posted; gone with the test
  safety.setSingleShot(true);
  // Exit code 99 marks that no quit came within 5 s, and the loop ends instead of hanging.
  QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  safety.start(5000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(ProgramRun, GermanUserInterface) {
  app::ProgramOptions options;
  options.demoPreset = "no-esc";
  ASSERT_TRUE(startProgram(options, res::Language::German));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.starts_with(u"Es wurde eine WAVEPUCK/TUNE-CUBE gefunden"));
  // The button text is read through its "text" property, so the check does not depend on the
  // control's widget class.
  EXPECT_EQ(clientArea().control(1009)->property("text").toString(), "Modell Defaults laden");
}

// "trimwerk FILE", as the desktop starts it for a settings file: opened as File > Open opens it.
class FileArgument : public ProgramFixture {
 protected:
  // Creates a real settings file by saving from a TALON 160 with 6000 typed into the BEC field,
  // then resets the program and clears the recordings so each test sees only its own start.
  void SetUp() override {
    ProgramFixture::SetUp();
    std::filesystem::create_directories(backupFolder);
    file = QString::fromStdString((backupFolder / "TALON-160-settings.trimwerk.json").string());
    // Saved by the program itself from a TALON 160 with a BEC voltage of 6000 mV.
    ASSERT_TRUE(startDemo("talon"));
    typeInto(1006, "6000");
    ASSERT_TRUE(program->frame().saveSettingsFile(file));
    program.reset();
    boxes.clear();
    questions.clear();
  }

  bool startWithFile(const char* preset) {
    app::ProgramOptions options;
    if (preset)
      options.demoPreset = QString::fromLatin1(preset);
    options.settingsFile = file;
    const bool started = startProgram(options);
    // The settings file is opened by work the start queues; waiting 20 ms lets it run before the
    // checks.
    QTest::qWait(20);  // what the start queued
    return started;
  }

  std::uint16_t becVoltageInEsc() {
    // The BEC voltage is read little-endian from EEPROM bytes 16 and 17: 5600 is 0x15E0, so byte
    // 16 holds 0xE0 and byte 17 holds 0x15.
    return static_cast<std::uint16_t>(esc().eeprom[16] | (esc().eeprom[17] << 8));
  }

  QString file;
};

TEST_F(FileArgument, OpensAgainstTheConnectedEscWithoutWritingIt) {
  ASSERT_TRUE(startWithFile("talon"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(state().block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(textOf(1006), "6000mV");
  EXPECT_TRUE(hasUnstoredChanges(state())) << "to be stored by the user";
  // Opening the file changes only the window and memory; the ESC keeps 5600 until the user stores.
  EXPECT_EQ(becVoltageInEsc(), 5600);
  EXPECT_EQ(program->frame().messageText(), "Opened " + file);
}

TEST_F(FileArgument, IsRefusedNamingBothForAnotherEscType) {
  ASSERT_TRUE(startWithFile("orca"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"The file holds settings for TALON 160 (80-byte block), but the connected ESC is "
            u"ORCA 60 (80-byte block). Nothing was changed.");
  // A file refused for another ESC type is not kept waiting for a later connection.
  EXPECT_TRUE(program->frame().heldSettingsFile().isEmpty()) << "compared, not held";
  EXPECT_FALSE(hasUnstoredChanges(state()));
}

TEST_F(FileArgument, WithoutAnEscWaitsForAnEscOfItsType) {
  // With no preset, the fixture's USB tree is empty, so the start-up gives its no-adapter box
  // first.
  ASSERT_TRUE(startWithFile(nullptr));  // an empty USB tree: no adapter
  ASSERT_EQ(boxes.size(), 1u);          // the no-adapter message of the start-up
  EXPECT_EQ(program->frame().heldSettingsFile(), file);
  EXPECT_EQ(program->frame().messageText(),
            file + " opens when TALON 160 (80-byte block) is connected");

  // Another ESC type comes: the file waits on, nothing is asked or changed.
  sim::SimulatedInterface orca = sim::adapterInterface("/dev/hidraw7");
  orca.adapter = *sim::demoPreset("orca");
  usbDevices->plug(std::move(orca));
  QTest::qWait(20);
  ASSERT_TRUE(state().session.isOpen());
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(program->frame().heldSettingsFile(), file);
  EXPECT_FALSE(hasUnstoredChanges(state()));
  // Unplugging gives the unplug message, the second box counted below.
  usbDevices->unplug("/dev/hidraw7");
  QTest::qWait(20);

  // Its own ESC type comes: read, then the file is opened over its settings.
  sim::SimulatedInterface talon = sim::adapterInterface("/dev/hidraw8");
  talon.adapter = *sim::demoPreset("talon");
  usbDevices->plug(std::move(talon));
  QTest::qWait(20);
  EXPECT_TRUE(program->frame().heldSettingsFile().isEmpty());
  // Opening the file over the TALON's settings adds no box and no question.
  EXPECT_EQ(boxes.size(), 2u) << "the no-adapter and the unplug messages, nothing of the file";
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(state().block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(textOf(1006), "6000mV");
  // Reads the new adapter's own EEPROM the same little-endian way as becVoltageInEsc; 5600 shows
  // the file's 6000 was not written.
  EXPECT_EQ(usbDevices->find("/dev/hidraw8")->adapter.eeprom[16] |
                (usbDevices->find("/dev/hidraw8")->adapter.eeprom[17] << 8),
            5600)
      << "nothing written";
}

TEST_F(FileArgument, ThatCannotBeReadIsToldAtOnce) {
  file = QString::fromStdString((backupFolder / "missing.trimwerk.json").string());
  ASSERT_TRUE(startWithFile(nullptr));
  // The no-adapter box comes first; the box about the unreadable file is the second.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(
      boxes[1].text.starts_with(u"The file " + file.toStdU16String() + u" cannot be opened"))
      << QString::fromStdU16String(boxes[1].text).toStdString();
  EXPECT_TRUE(program->frame().heldSettingsFile().isEmpty());
}

}  // namespace
}  // namespace trimwerk::testing
