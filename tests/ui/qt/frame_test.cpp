// The frame around the client area: its size and title, the menu commands with settings files,
// backups and the ESC, the dialogs, the status bar, dropped files and the question on closing.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>
#include <fstream>

#include "hid/hid_library.h"
#include "params/checksum.h"
#include "params/esc_parameter_block.h"
#include "settings/backup_folder.h"
#include "settings/settings_file.h"
#include "support/out_of_range_files.h"
#include "hid/adapter_access.h"
#include "ui/qt/adapter_access_dialog.h"
#include "ui/qt/backups_dialog.h"
#include "ui/qt/differences_dialog.h"
#include "ui/qt/keyboard_dialog.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

using Command = ui::qt::MainWindow::Command;

// Returns an empty string for a cell without an item, so comparisons never dereference null.
QString cell(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

// Adds helpers for the frame tests to the window fixture: connecting to the extended-block preset,
// paths in the test folder, and a count of reports sent.
class Frame : public WindowFixture {
 protected:
  // Connected to a TALON 200 with the 92-byte block, window shown.
  void connectTalon() {
    // The "talon-ext" preset is the ESC with the 92-byte block. Save, open and backup tests depend
    // on that size.
    connectTo("talon-ext");
    showActive();
    // Clearing the log after connecting means sentReports counts only the traffic the test itself
    // causes.
    transport.clearLog();
  }
  QString file(const char* name) const { return QString::fromStdString((folder / name).string()); }
  // Counts log entries sent toward the device. Reports coming from the device are ignored.
  std::size_t sentReports() const {
    std::size_t count = 0;
    for (const auto& entry : transport.log())
      count += entry.direction == sim::ReportDirection::ToDevice ? 1 : 0;
    return count;
  }
};

// The client area has a fixed size of 920 by 648 and sits directly under the menu bar. The status
// bar starts right below it, so the frame's size is the sum of the three heights.
TEST_F(Frame, HoldsTheClientAreaAtItsSizeBetweenMenuAndStatusBar) {
  connectTalon();
  EXPECT_EQ(clientArea->parentWidget(), frame.get());
  EXPECT_EQ(clientArea->geometry(), QRect(0, frame->menuBar()->height(), 920, 648));
  EXPECT_EQ(frame->statusBar()->y(), frame->menuBar()->height() + 648);
  EXPECT_EQ(frame->size(),
            QSize(920, 648 + frame->menuBar()->height() + frame->statusBar()->height()));
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "the frame has a fixed size";
  EXPECT_EQ(frame->windowTitle(), clientArea->windowTitle());
  EXPECT_TRUE(frame->windowTitle().startsWith("Trimwerk")) << frame->windowTitle().toStdString();
  EXPECT_FALSE(frame->windowIcon().isNull());
}

// As when the program ends from outside: the field that loses the focus on the way out commits
// its text, and nothing of that reaches the frame that is gone.
TEST_F(Frame, IsDestroyedWhileAFieldIsBeingEdited) {
  // Destroying the frame takes the focus away from field 1006. The uncommitted 7000 must still
  // reach the block.
  connectTalon();
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "7000");
  frame.reset();
  EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
}

TEST_F(Frame, ShortcutsAreTheManualsOnEveryPlatform) {
  // Set explicitly: the platform's standard keys differ (Save As has none on some desktops).
  const std::pair<Command, const char*> keys[] = {
      {Command::OpenSettings, "Ctrl+O"},
      {Command::SaveSettingsAs, "Ctrl+Shift+S"},
      {Command::Quit, "Ctrl+Q"},
      {Command::ReadAgain, "F5"},
      {Command::StoreAdjustments, "Ctrl+S"},
      {Command::Undo, "Ctrl+Z"},
      {Command::Redo, "Ctrl+Shift+Z"},
  };
  // ASSERT_NE stops the loop before a missing action could be dereferenced.
  for (const auto& [command, key] : keys) {
    ASSERT_NE(frame->action(command), nullptr) << key;
    EXPECT_EQ(frame->action(command)->shortcut(), QKeySequence(QString::fromLatin1(key))) << key;
  }
}

// The chooser stub records the suggested name and returns an empty string, as if the user
// cancelled. The suggestion is built from the connected ESC's name plus the settings file
// extension.
TEST_F(Frame, SaveAsSuggestsTheSettingsFilesOwnExtension) {
  connectTalon();
  QString suggested;
  frame->setFileChooser(
      [&suggested](QWidget*, ui::qt::MainWindow::FileQuestion, const QString& name) {
        suggested = name;
        return QString();
      });
  trigger(Command::SaveSettingsAs);
  EXPECT_TRUE(suggested.endsWith("/TALON-200-settings.trimwerk.json")) << suggested.toStdString();
}

TEST_F(Frame, CtrlShiftSAsksWhereToSaveTheSettings) {
  connectTalon();
  showActive();
  std::vector<ui::qt::MainWindow::FileQuestion> asked;
  frame->setFileChooser(
      [&asked](QWidget*, ui::qt::MainWindow::FileQuestion question, const QString&) {
        asked.push_back(question);
        return QString();
      });
  // The key goes to the frame rather than to a field, so the menu shortcut itself must handle it.
  // The chooser must be asked exactly once, with the SaveAs question.
  QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ui::qt::MainWindow::FileQuestion::SaveAs);
}

// refreshView without a connected adapter leaves both commands disabled. Connecting enables them,
// just as it does their buttons in the client area.
TEST_F(Frame, StoreAndDefaultsCommandsAreEnabledLikeTheirButtons) {
  clientArea->refreshView();
  EXPECT_FALSE(frame->action(Command::StoreAdjustments)->isEnabled());
  EXPECT_FALSE(frame->action(Command::LoadDefaults)->isEnabled());
  connectTalon();
  EXPECT_TRUE(frame->action(Command::StoreAdjustments)->isEnabled());
  EXPECT_TRUE(frame->action(Command::LoadDefaults)->isEnabled());
}

// Field 1006 still has the focus and has not committed 7000 when Ctrl+S arrives. The store must
// take that text anyway.
TEST_F(Frame, CtrlSStoresWhatTheFieldBeingEditedHolds) {
  connectTalon();
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "7000");
  QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
  // The BEC word is stored little-endian at EEPROM bytes 16 and 17. 7000 is 0x1B58, which is low
  // byte 0x58 and high byte 0x1B.
  EXPECT_EQ(adapter().eeprom[16] | (adapter().eeprom[17] << 8), 7000);
  EXPECT_EQ(frame->changesText(), "No changes to store");
}

TEST_F(Frame, StatusBarNamesTheConnection) {
  clientArea->refreshView();
  EXPECT_EQ(frame->connectionText(), "No adapter");
  connectTalon();
  EXPECT_EQ(frame->connectionText(), "WAVEPUCK with TALON 200");
}

// For each of the two status texts, the loop finds the label showing it; if several match, the
// last one wins. A minimum width at least as large as the size hint means the text is never cut
// off.
TEST_F(Frame, StatusBarLabelsShowTheirWholeTextAsItChanges) {
  clientArea->refreshView();
  connectTalon();
  typeInto(1006, "7000");
  ASSERT_EQ(frame->changesText(), "1 setting changed, not stored");
  for (const QString& text : {frame->connectionText(), frame->changesText()}) {
    QLabel* shown = nullptr;
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
      shown = label->text() == text ? label : shown;
    ASSERT_NE(shown, nullptr) << text.toStdString();
    EXPECT_GE(shown->minimumWidth(), shown->sizeHint().width()) << text.toStdString();
  }
}

// The desktop's font for the duration of a test, then the one before it again.
class DesktopFont {
 public:
  // Saves the application font before replacing it, so the destructor can put it back even when an
  // assertion ends the test early.
  explicit DesktopFont(const QFont& font) : before_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~DesktopFont() { QApplication::setFont(before_); }

 private:
  QFont before_;
};

// Menus, status bar and the frame's dialogs follow the user's font settings; only the fixed
// client area keeps the 8-point font its layout is made for. A desktop font of 13 points can be
// told apart from either. (Widgets built before the font changes only hear of the change in a
// running event loop: this frame is built after it.)
TEST_F(Frame, BarsMenusAndDialogsUseTheDesktopsFontTheClientAreaItsOwn) {
  connectTalon();
  QFont desktop = QApplication::font();
  desktop.setPointSize(13);
  const DesktopFont user(desktop);
  // A second window built after the font change. Its widgets take the 13-point desktop font at
  // construction.
  ui::qt::MainWindow framed(state, strings);
  EXPECT_EQ(framed.clientArea().font().pointSize(), 8);
  // Every child of the client area must keep 8 points, not just the client area itself.
  for (const QWidget* control : framed.clientArea().findChildren<QWidget*>())
    EXPECT_EQ(control->font().pointSize(), 8) << control->metaObject()->className();
  EXPECT_EQ(framed.menuBar()->font().pointSize(), 13);
  EXPECT_EQ(framed.statusBar()->font().pointSize(), 13);
  for (const QLabel* label : framed.statusBar()->findChildren<QLabel*>())
    EXPECT_EQ(label->font().pointSize(), 13) << label->text().toStdString();
  const QList<QMenu*> menus = framed.menuBar()->findChildren<QMenu*>();
  ASSERT_EQ(menus.size(), 4);  // File, Edit, ESC, Help
  for (const QMenu* menu : menus)
    EXPECT_EQ(menu->font().pointSize(), 13) << menu->title().toStdString();

  std::vector<std::pair<std::string, int>> dialogs;
  // The runner records each dialog's class name and point size instead of running it. That lets
  // three dialogs be inspected without blocking.
  framed.setDialogRunner([&](QDialog& dialog) {
    dialogs.emplace_back(dialog.metaObject()->className(), dialog.font().pointSize());
  });
  framed.showChanges();
  framed.showBackups();
  framed.showAdapterAccess();
  EXPECT_EQ(dialogs, (std::vector<std::pair<std::string, int>>{
                         {"trimwerk::ui::qt::DifferencesDialog", 13},
                         {"trimwerk::ui::qt::BackupsDialog", 13},
                         {"trimwerk::ui::qt::AdapterAccessDialog", 13}}));
}

TEST_F(Frame, StatusBarCountsChangesAsTheyAreMadeAndStored) {
  connectTalon();
  // A fixed clock gives the backup a known time stamp, so its file name can be predicted.
  state.clock = [] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); };
  EXPECT_EQ(frame->changesText(), "No changes to store");
  typeInto(1006, "7000");
  // Changes are counted per setting. The second edited field turns the text into the plural form
  // with 2.
  EXPECT_EQ(frame->changesText(), "1 setting changed, not stored");
  typeInto(1026, "300");
  EXPECT_EQ(frame->changesText(), "2 settings changed, not stored");

  // Storing clears the count and writes exactly one backup. The status message then names the
  // store time and that backup's path.
  trigger(Command::StoreAdjustments);
  EXPECT_EQ(frame->changesText(), "No changes to store");
  const QString message = frame->messageText();
  EXPECT_TRUE(message.startsWith("Stored at ")) << message.toStdString();
  const auto backups = settings::listBackups(state.backupFolder);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(message.endsWith("; backup: " + QString::fromStdString(backups[0].path.string())))
      << message.toStdString();
}

TEST_F(Frame, ControlsThatDifferFromTheEscAreMarkedBesideThemUntilStored) {
  connectTalon();
  EXPECT_TRUE(clientArea->markedControls().empty());
  typeInto(1006, "7000");
  // Moving the focus before clicking keeps the click from being taken as a focus change alone.
  control(1007)->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(control(1007), Qt::LeftButton);  // a check box
  std::vector<int> marked = clientArea->markedControls();
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, (std::vector<int>{1006, 1007}));

  // A small orange square in the gap left of the field; the field itself keeps its colours.
  const QImage shown = clientArea->grab().toImage();
  const QRect field = control(1006)->geometry();
  // The pixel 5 to the left of field 1006, at its vertical centre, must be the orange marker
  // colour (245, 166, 35).
  EXPECT_EQ(shown.pixelColor(field.left() - 5, field.center().y()), QColor(245, 166, 35));

  // After storing, the window matches the ESC again, so no control stays marked.
  trigger(Command::StoreAdjustments);
  EXPECT_TRUE(clientArea->markedControls().empty());
}

TEST_F(Frame, ARefusedEntryIsToldInTheStatusBar) {
  connectTalon();
  const QString bec = textOf(1006);
  const QString gearRatio = textOf(1021);
  const struct {
    int controlId;
    QString typed;
    QString told;
  } cases[] = {
      {1006, "9000", "BEC voltage: 5000 to 8000 mV allowed; kept " + bec},
      {1006, "4999", "BEC voltage: 5000 to 8000 mV allowed; kept " + bec},
      {1021, "abc", "Gear ratio: 0.00 to 655.00:1 allowed; kept " + gearRatio},
      // Only the first 31 characters are read, and they hold no number.
      {1021, QString(36, ' ') + "3.5", "Gear ratio: 0.00 to 655.00:1 allowed; kept " + gearRatio},
  };
  // Each case starts with an empty status bar, so a stale message from the previous case cannot
  // satisfy the check.
  for (const auto& c : cases) {
    frame->statusBar()->clearMessage();
    typeInto(c.controlId, c.typed);
    // After each refusal, the field shows the text it held before the entry.
    EXPECT_EQ(textOf(c.controlId), c.controlId == 1006 ? bec : gearRatio) << c.typed.toStdString();
    EXPECT_EQ(frame->messageText(), c.told) << c.typed.toStdString();
  }
  // Refusals of these fields go only to the status bar and never open a box.
  EXPECT_TRUE(messages.empty());
}

// Opening the File menu and sending a status tip event with empty text to the frame imitates
// hovering a command without a tip. The earlier refusal message must survive that.
TEST_F(Frame, HoveringTheMenusKeepsTheLastMessage) {
  connectTalon();
  typeInto(1006, "9000");
  const QString refusal = frame->messageText();
  ASSERT_FALSE(refusal.isEmpty());
  QMenu* file = frame->menuBar()->findChildren<QMenu*>().value(0);
  ASSERT_NE(file, nullptr);
  file->popup(frame->mapToGlobal(QPoint(0, 0)));
  file->setActiveAction(file->actions().value(0));  // the command has no status tip
  QStatusTipEvent empty{QString()};
  QCoreApplication::sendEvent(frame.get(), &empty);
  file->hide();
  EXPECT_EQ(frame->messageText(), refusal);
}

// Accepted entries leave the status bar empty.
TEST_F(Frame, AnAcceptedEntryOrTheRefusedPoleCountLeaveTheStatusBarAlone) {
  connectTalon();
  typeInto(1006, "6000");
  EXPECT_EQ(frame->messageText(), "");
  typeInto(1021, "3.5");
  EXPECT_EQ(frame->messageText(), "");
  // The same value again, with text beyond the 31 characters read: taken, nothing to tell.
  typeInto(1021, "3.5" + QString(28, ' ') + "xx");
  EXPECT_EQ(textOf(1021), "3.50:1");
  EXPECT_EQ(frame->messageText(), "");
  // 7 is odd, so it is refused. That refusal uses its own error box, never the status bar.
  typeInto(1019, "7");
  EXPECT_EQ(frame->messageText(), "") << "the pole count has its own box";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Invalid data");
}

// One tooltip check: the preset to connect to, the control id, and the expected tooltip text.
struct TooltipCase {
  const char* preset;
  int controlId;
  const char* tooltip;
};

// Lets gtest print a parameter as its preset and control id in failure output.
void PrintTo(const TooltipCase& tooltipCase, std::ostream* out) {
  *out << tooltipCase.preset << " " << tooltipCase.controlId;
}

class Tooltip : public Frame, public ::testing::WithParamInterface<TooltipCase> {};

// Each case connects to its own preset, because the tooltip text depends on what the connected ESC
// allows.
TEST_P(Tooltip, NamesSettingUnitAndWhatTheConnectedEscAllows) {
  const TooltipCase tooltipCase = GetParam();
  connectTo(tooltipCase.preset);
  EXPECT_EQ(control(tooltipCase.controlId)->toolTip(), tooltipCase.tooltip);
}

// These cases cover a range, a stepped pole count, a list of choices, a plain check box, a setting
// the ESC does not offer, and one that needs the extended block.
INSTANTIATE_TEST_SUITE_P(
    Controls, Tooltip,
    ::testing::Values(
        TooltipCase{"talon-ext", 1006, "BEC voltage\nUnit: mV\nAllowed: 5000 to 8000 mV"},
        TooltipCase{"talon-ext", 1019, "Pole count\nAllowed: 2, 4 … 32"},
        TooltipCase{"talon-ext", 1010, "Type of battery\nChoices: NiMh/NiCd, LiPo, LiFePo"},
        TooltipCase{"talon-ext", 1007, "Reverserotation"},
        TooltipCase{"orca", 1019, "Pole count\nNot available for this ESC"},
        TooltipCase{"talon", 1028,
                    "Battery cut off\nNeeds the extended settings block (TALON firmware 4)"}));

// The amp limit of control 1030 is derived from the ESC's size number: 200 times two gives 400.
TEST_F(Frame, TooltipsFollowTheConnectedEscsSize) {
  connectTo("talon-ext");
  EXPECT_TRUE(control(1030)->toolTip().endsWith("Allowed: 0 to 400 A"))
      << "twice the size number 200: " << control(1030)->toolTip().toStdString();
}

// Saving after an edit writes 6000 into the file. Opening it after a later edit to 7000 brings
// 6000 back without any message box.
TEST_F(Frame, SettingsSavedAfterAnEditOpenAgainWithTheEdit) {
  connectTalon();
  typeInto(1006, "6000");
  const QString path = file("edited.trimwerk.json");
  ASSERT_TRUE(frame->saveSettingsFile(path));
  const settings::FileReadResult saved = settings::readSettingsFile(path.toStdString());
  ASSERT_TRUE(saved.file) << saved.detail;
  EXPECT_EQ(saved.file->block.get(params::field::becVoltage), 6000);
  typeInto(1006, "7000");
  EXPECT_TRUE(frame->openSettingsFile(path));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Frame, SavedSettingsOpenAgainWithoutSendingAnything) {
  connectTalon();
  const QString path = file("talon.json");
  // chosenFile is the path the fixture's file chooser hands back to Save As and Open.
  chosenFile = path;
  const QString shown = textOf(1006);
  const params::EscParameterBlock asRead = state.block;
  trigger(Command::SaveSettingsAs);
  const settings::FileReadResult saved = settings::readSettingsFile(path.toStdString());
  ASSERT_TRUE(saved.file) << saved.detail;
  // The file records the ESC's type code, with 200 shifted into the bits from 12 upward and 200
  // again in the low bits.
  EXPECT_EQ(saved.file->esc.escTypeCode, (200u << 12) | 200u);
  EXPECT_TRUE(params::sameBlockBytes(saved.file->block, asRead));

  typeInto(1006, "7000");
  transport.clearLog();
  // Opening the saved file replaces the 7000 edit with the block as it was read. Not one report
  // goes to the device.
  trigger(Command::OpenSettings);
  EXPECT_EQ(textOf(1006), shown);
  EXPECT_TRUE(params::sameBlockBytes(state.block, asRead));
  EXPECT_EQ(sentReports(), 0u) << "nothing goes to the ESC before Store adjustments";
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(frame->messageText().startsWith("Opened ")) << frame->messageText().toStdString();
}

// The file is saved from the ESC with the 92-byte block, and the ESC with the 80-byte block is
// then connected. The message names both, and the block stays unchanged.
TEST_F(Frame, OpeningSettingsOfAnotherEscIsRefusedNamingBoth) {
  connectTalon();
  chosenFile = file("talon-ext.json");
  trigger(Command::SaveSettingsAs);
  // The TALON 200 goes, a TALON 160 with the 80-byte block comes.
  transport.unplug(kAdapterPath);
  sim::SimulatedInterface other = sim::adapterInterface("/dev/hidraw5");
  other.adapter = *sim::demoPreset("talon");
  transport.plug(std::move(other));
  // The new adapter must have been opened before the refusal can be told against it.
  ASSERT_TRUE(state.session.isOpen());
  messages.clear();
  const params::EscParameterBlock before = state.block;

  trigger(Command::OpenSettings);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            u"The file holds settings for TALON 200 (92-byte block), but the connected ESC is "
            u"TALON 160 (80-byte block). Nothing was changed.");
  EXPECT_EQ(messages[0].icon, link::MessageIcon::Error);
  EXPECT_TRUE(params::sameBlockBytes(state.block, before));
}

class OutOfRangeFile : public Frame,
                       public ::testing::WithParamInterface<testing::OutOfRangeWord> {};

// A file with a right checksum but a value outside the family's ranges: the window asks, listing
// the values, and loads nothing unless told to; Escape or the close button (-1) load nothing.
TEST_P(OutOfRangeFile, IsLoadedOnlyWhenTheUserSaysSo) {
  // Each parameter names one word offset, an out-of-range value, and the label, shown text and
  // range the question must list.
  const testing::OutOfRangeWord& c = GetParam();
  connectTalon();
  const QString path = file("odd.json");
  chosenFile = path;
  trigger(Command::SaveSettingsAs);
  settings::FileReadResult saved = settings::readSettingsFile(path.toStdString());
  ASSERT_TRUE(saved.file) << saved.detail;
  // The value is written into a valid saved file, and the checksum is recomputed so that only the
  // range check can object.
  saved.file->block.set(params::U16Field{c.offset}, c.word);
  params::storeChecksum(saved.file->block);
  // writeFileAtomically returns an empty string on success.
  ASSERT_EQ(
      settings::writeFileAtomically(path.toStdString(), settings::settingsFileText(*saved.file)),
      "");
  const params::EscParameterBlock before = state.block;

  // Both refusals are tried: no answer queued (the box is closed, -1) and answer 1, "Do not load".
  // Neither may touch the block or open a message.
  for (const std::vector<int>& refusal : {std::vector<int>{}, std::vector<int>{1}}) {
    questions.clear();
    offeredAnswers.clear();
    answers = refusal;
    trigger(Command::OpenSettings);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].starts_with(path.toStdU16String() +
                                         u" holds values that this ESC family does not allow:\r\n" +
                                         std::u16string(c.label) + u": " + std::u16string(c.shown) +
                                         u" (allowed: " + std::u16string(c.range) + u")\r\n"))
        << ::testing::PrintToString(questions[0]);
    EXPECT_EQ(offeredAnswers[0],
              (std::vector<std::u16string>{u"Load them all the same", u"Do not load"}));
    EXPECT_TRUE(params::sameBlockBytes(state.block, before))
        << "answer " << ::testing::PrintToString(refusal);
    EXPECT_TRUE(messages.empty());
  }

  // Answer 0, "Load them all the same", puts the out-of-range word into the block. It still sends
  // nothing to the ESC.
  answers = {0};
  trigger(Command::OpenSettings);
  EXPECT_EQ(state.block.get(params::U16Field{c.offset}), c.word);
  EXPECT_EQ(sentReports(), 0u) << "nothing goes to the ESC before Store adjustments";
  EXPECT_TRUE(frame->messageText().startsWith("Opened ")) << frame->messageText().toStdString();
}

// Test instances are named after each parameter's name field.
INSTANTIATE_TEST_SUITE_P(Words, OutOfRangeFile, ::testing::ValuesIn(testing::kOutOfRangeWords),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is not JSON is refused with a message that names its path, and the block stays as it
// was.
TEST_F(Frame, AFileThatIsNoSettingsFileIsRefusedByName) {
  connectTalon();
  const QString path = file("notes.json");
  std::ofstream(path.toStdString()) << "not json";
  chosenFile = path;
  const params::EscParameterBlock before = state.block;
  trigger(Command::OpenSettings);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(
      messages[0].text.starts_with(u"The file " + path.toStdU16String() + u" cannot be opened:"));
  EXPECT_TRUE(params::sameBlockBytes(state.block, before));
}

TEST_F(Frame, CompareWithFileListsFileAgainstWindow) {
  connectTalon();
  chosenFile = file("talon.json");
  const QString shown = textOf(1006);
  trigger(Command::SaveSettingsAs);
  typeInto(1006, "7000");

  int rows = -1;
  QString first[3];
  // The dialog runner reads the table while the dialog is still open. Column 0 holds the setting,
  // column 1 the file value and column 2 the window value.
  onDialog = [&](QDialog& dialog) {
    auto* differences = qobject_cast<ui::qt::DifferencesDialog*>(&dialog);
    ASSERT_NE(differences, nullptr);
    const QTableWidget* table = differences->table();
    rows = differences->visibleRowCount();
    for (int column = 0; column < 3; ++column)
      first[column] = cell(table, 0, column);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "File");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Window");
  };
  trigger(Command::CompareWithFile);
  EXPECT_EQ(dialogsRun, 1);
  // Only the BEC voltage differs between the saved file and the window, so one row is shown.
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(first[0], "BEC voltage");
  EXPECT_EQ(first[1], shown);
  EXPECT_EQ(first[2], "7000mV");
}

// Recomputing the checksum after the edit makes the checksum word differ from the ESC's as well.
// It stays hidden until "show all" is checked, which adds the second row.
TEST_F(Frame, ShowChangesHidesTheChecksumAndOpaqueWordsUntilAskedFor) {
  connectTalon();
  typeInto(1006, "7000");
  storeChecksum(state.block);  // the checksum now differs as well
  int collapsedRows = -1;
  int allRows = -1;
  onDialog = [&](QDialog& dialog) {
    auto* differences = qobject_cast<ui::qt::DifferencesDialog*>(&dialog);
    ASSERT_NE(differences, nullptr);
    collapsedRows = differences->visibleRowCount();
    differences->showAllToggle()->setChecked(true);
    allRows = differences->visibleRowCount();
    EXPECT_EQ(differences->table()->horizontalHeaderItem(1)->text(), "ESC");
  };
  trigger(Command::ShowChanges);
  EXPECT_EQ(collapsedRows, 1);  // the BEC voltage
  EXPECT_EQ(allRows, 2);        // and the checksum
}

TEST_F(Frame, BackupsListNewestFirstAndRestoreOneIntoTheWindow) {
  connectTalon();
  const QString original = textOf(1006);
  int hour = 400000;
  // Each call to the clock advances one hour, so every backup gets a later time stamp than the one
  // before.
  state.clock = [&hour] {
    return std::chrono::system_clock::time_point(std::chrono::hours(hour++));
  };
  typeInto(1006, "7000");
  // Each store first backs up what the ESC held before it. The two backups therefore hold the
  // original value and 7000.
  trigger(Command::StoreAdjustments);  // backs up the original
  typeInto(1006, "7500");
  trigger(Command::StoreAdjustments);  // backs up 7000
  ASSERT_EQ(textOf(1006), "7500mV");
  transport.clearLog();

  // Each row says how the backup differs from the connected ESC (7500 mV now): what tells the
  // backups of several ESCs of one type apart.
  std::vector<QString> differences;
  QString heading;
  onDialog = [&](QDialog& dialog) {
    auto* backups = qobject_cast<ui::qt::BackupsDialog*>(&dialog);
    ASSERT_NE(backups, nullptr);
    QTableWidget* table = backups->table();
    ASSERT_EQ(table->rowCount(), 2);
    // The first column holds the time stamp and compares as text. Row 1 must sort before row 0, so
    // the newest backup comes first.
    EXPECT_LT(cell(table, 1, 0), cell(table, 0, 0)) << "newest first";
    heading = table->horizontalHeaderItem(1)->text();
    differences = {cell(table, 0, 1), cell(table, 1, 1)};
    // Row 1 is the older backup, holding the original value. Restoring it changes the window only.
    table->selectRow(1);
    QTest::mouseClick(backups->restoreButton(), Qt::LeftButton);
  };
  trigger(Command::Backups);
  EXPECT_EQ(heading, "Differences to the ESC");
  // Each difference is measured against the ESC, which now holds 7500.
  EXPECT_EQ(differences, (std::vector<QString>{"BEC voltage 7000mV", "BEC voltage " + original}));
  EXPECT_EQ(textOf(1006), original);
  EXPECT_EQ(frame->changesText(), "1 setting changed, not stored");
  EXPECT_EQ(sentReports(), 0u) << "restored into the window only";
}

TEST_F(Frame, ReadAgainAsksFirstWhenTheWindowHoldsChanges) {
  connectTalon();
  const QString asRead = textOf(1006);
  typeInto(1006, "7000");
  // With no answers queued, the question counts as closed. Nothing is read and the edit stays.
  trigger(Command::ReadAgain);  // the question is closed: nothing happens
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], u"The window holds changes that are not stored in the ESC.");
  EXPECT_EQ(sentReports(), 0u);
  EXPECT_EQ(textOf(1006), "7000mV");

  answers = {0};  // read, and give the changes up
  trigger(Command::ReadAgain);
  // After answer 0, the read itself asks nothing further. It sends reports and replaces 7000 with
  // the value as read.
  EXPECT_EQ(questions.size(), 2u) << "the read itself asks nothing more";
  EXPECT_GT(sentReports(), 0u);
  EXPECT_EQ(textOf(1006), asRead);
  EXPECT_EQ(frame->changesText(), "No changes to store");
}

TEST_F(Frame, ReadAgainWithoutChangesReadsTheEscAnew) {
  connectTalon();
  // 7000 is 0x1B58, stored little-endian: 0x58 at byte 16 and 0x1B at byte 17.
  adapter().eeprom[16] = 0x58;  // 7000 mV, changed behind the program's back
  adapter().eeprom[17] = 0x1B;
  // The checksum of the extended form covers the word: keep the block valid.
  params::EscParameterBlock changed;
  // The 92 bytes are copied out, the checksum is recomputed and the bytes are written back. That
  // way the ESC holds a valid block with the new word.
  std::copy(adapter().eeprom.begin(), adapter().eeprom.begin() + 92, changed.bytes().begin());
  storeChecksum(changed);
  std::copy(changed.bytes().begin(), changed.bytes().begin() + 92, adapter().eeprom.begin());
  trigger(Command::ReadAgain);
  // The window holds no changes, so Read again asks nothing and simply shows the ESC's new value.
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(textOf(1006), "7000mV");
}

// With the adapter gone, the read fails before anything is replaced. The answer that would give
// the changes up therefore has no effect.
TEST_F(Frame, ReadAgainAfterTheAdapterWentKeepsTheChanges) {
  connectTalon();
  typeInto(1006, "7000");
  transport.unplug(kAdapterPath);
  messages.clear();
  answers = {0};  // read, and give the changes up
  trigger(Command::ReadAgain);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            u"No adapter was found. Plug in the adapter with the ESC and try again.");
  EXPECT_TRUE(hasUnstoredChanges(state)) << "nothing was read, so nothing was given up";
  EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
}

// Without a connected adapter, Read again only shows the no-adapter message.
TEST_F(Frame, ReadAgainWithoutAdapterSaysSo) {
  clientArea->refreshView();
  showActive();
  trigger(Command::ReadAgain);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            u"No adapter was found. Plug in the adapter with the ESC and try again.");
}

TEST_F(Frame, AboutNamesVersionLicenceLibrariesAndBackupFolder) {
  trigger(Command::About);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Trimwerk") << "titled with the program's name";
  const std::u16string& text = messages[0].text;
  EXPECT_NE(text.find(u"Trimwerk 1.1.0"), std::u16string::npos);
  EXPECT_NE(text.find(u"GPL-3.0-or-later"), std::u16string::npos);
  // The text names both the Qt version running at runtime, from qVersion, and the Qt 6 it was
  // built with.
  const std::u16string runningQt =
      u"running on Qt " + QString::fromLatin1(qVersion()).toStdU16String();
  EXPECT_NE(text.find(runningQt), std::u16string::npos);
  EXPECT_NE(text.find(u"Built with Qt 6."), std::u16string::npos);
  // What the library is called is the HID layer's per platform (tested there).
  const std::string library = hid::hidLibraryText();
  // The HID library name is converted by widening each byte to a UTF-16 unit.
  EXPECT_NE(text.find(u"USB HID through " + std::u16string(library.begin(), library.end())),
            std::u16string::npos);
  EXPECT_NE(text.find(state.backupFolder.u16string()), std::u16string::npos);
}

TEST_F(Frame, KeyboardListsEveryMenuShortcutAndTheSettingsAreasKeys) {
  QList<QPair<QString, QString>> rows;
  onDialog = [&rows](QDialog& dialog) {
    auto* keyboard = qobject_cast<ui::qt::KeyboardDialog*>(&dialog);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->windowTitle(), "Keyboard");
    rows = keyboard->rows();
  };
  // The dialog lists every menu shortcut, followed by the keys used inside the settings area, in
  // this order.
  trigger(Command::Keyboard);
  const QList<QPair<QString, QString>> expected = {
      {"Ctrl+O", "Open settings"},
      {"Ctrl+Shift+S", "Save settings as"},
      {"Ctrl+Q", "Quit"},
      {"Ctrl+Z", "Undo"},
      {"Ctrl+Shift+Z", "Redo"},
      {"F5", "Read again"},
      {"Ctrl+S", "Store adjustments"},
      {"Tab, Shift+Tab", "Next or previous setting"},
      {"Enter (in a field)", "Takes the value and moves to \"Store adjustments\""},
      {"Up, Down (pole count)", "Steps the pole count by 2"},
      {"Arrow keys (timing)", "Auto timing or fix timing"},
      {"Escape (in a question or dialog)", "Closes it without changing anything"},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(Frame, TheDemonstrationsPlugCommandIsInTheMenuWithCtrlU) {
  // The plug command exists only once a toggle callback is set. Ctrl+U then calls that callback
  // once.
  EXPECT_EQ(frame->action(Command::PlugToggle), nullptr) << "only in a demonstration";
  int toggles = 0;
  frame->setPlugToggle([&toggles] { ++toggles; });
  QAction* plug = frame->action(Command::PlugToggle);
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(plug->shortcut(), QKeySequence("Ctrl+U"));
  showActive();
  QTest::keyClick(frame.get(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(toggles, 1);
}

// The platform's help: on Linux the commands that install the udev rule, to copy; on Windows,
// which needs none, the text alone.
TEST_F(Frame, AdapterAccessShowsThePlatformsHelpWithItsCommandsToCopy) {
  const hid::AdapterAccessHelp& help = hid::adapterAccessHelp();
  const QString expected = QString::fromUtf8(help.commands.data(),
                                             static_cast<qsizetype>(help.commands.size()));
  QString shownText;
  bool hasCommands = false;
  QString shownCommands;
  onDialog = [&](QDialog& dialog) {
    auto* access = qobject_cast<ui::qt::AdapterAccessDialog*>(&dialog);
    ASSERT_NE(access, nullptr);
    for (const QLabel* label : access->findChildren<QLabel*>())
      shownText += label->text();
    // The commands box and the copy button appear together or not at all. Both appear only when
    // the platform's help has commands.
    hasCommands = access->commands() != nullptr;
    ASSERT_EQ(access->copyButton() != nullptr, hasCommands);
    if (hasCommands) {
      shownCommands = access->commands()->toPlainText();
      QTest::mouseClick(access->copyButton(), Qt::LeftButton);
    }
  };
  // Clearing the clipboard first means any text found there afterwards came from the copy button.
  QGuiApplication::clipboard()->clear();
  trigger(Command::AdapterAccess);
  EXPECT_TRUE(shownText.contains(QString::fromStdU16String(strings.load(help.introText))));
  EXPECT_EQ(hasCommands, !help.commands.empty());
  EXPECT_EQ(shownCommands, expected);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(Frame, ADroppedFileOpensLikeOpenSettings) {
  connectTalon();
  const QString path = file("dropped.json");
  chosenFile = path;
  const QString asRead = textOf(1006);
  trigger(Command::SaveSettingsAs);
  typeInto(1006, "7000");

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  // The frame must accept the drag when it enters, or the drop would never be delivered.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame.get(), &drop);
  // Pending events run before the field is checked.
  QCoreApplication::processEvents();
  // The dropped file holds the block as read, so the 7000 edit is replaced.
  EXPECT_EQ(textOf(1006), asRead);
}

// Closing with changes not stored: store them, discard them, or stay.
struct CloseCase {
  // The case name, used as the test name.
  const char* name;
  // Index of the answer given to the close question; -1 stands for the box being closed.
  int answer;
  // Whether close() is expected to return true.
  bool closes;
  // Whether 7000 is expected to end up in the ESC.
  bool stored;
};

// Makes gtest print a case by its name.
void PrintTo(const CloseCase& closeCase, std::ostream* out) {
  *out << closeCase.name;
}

class ClosingWithChanges : public Frame, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithChanges, AsksWhatBecomesOfThem) {
  const CloseCase closeCase = GetParam();
  connectTalon();
  typeInto(1006, "7000");
  answers = {closeCase.answer};
  // close() returns whether the window actually closed.
  EXPECT_EQ(frame->close(), closeCase.closes);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(offeredAnswers[0],
            (std::vector<std::u16string>{u"Store them", u"Discard them", u"Stay"}));
  const int inEsc = adapter().eeprom[16] | (adapter().eeprom[17] << 8);
  // The stored BEC word is read back little-endian from bytes 16 and 17. It equals 7000 only if
  // the answer was to store.
  EXPECT_EQ(inEsc == 7000, closeCase.stored);
}

// Answers 0, 1 and 2 are Store, Discard and Stay; -1 closes the question. Only Store and Discard
// let the window close.
INSTANTIATE_TEST_SUITE_P(Answers, ClosingWithChanges,
                         ::testing::Values(CloseCase{"store", 0, true, true},
                                           CloseCase{"discard", 1, true, false},
                                           CloseCase{"stay", 2, false, false},
                                           CloseCase{"closed", -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Field 1006 has not committed 7000 when close is called, yet the typed text still counts as a
// change. The question is asked, and Store writes 7000.
TEST_F(Frame, ClosingWhileAFieldIsEditedCountsWhatWasTyped) {
  connectTalon();
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "7000");
  answers = {0};  // store them
  EXPECT_TRUE(frame->close());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(adapter().eeprom[16] | (adapter().eeprom[17] << 8), 7000);
}

// With nothing changed, the window closes without asking.
TEST_F(Frame, ClosingWithoutChangesAsksNothing) {
  connectTalon();
  EXPECT_TRUE(frame->close());
  EXPECT_TRUE(questions.empty());
}

class GermanFrame : public WindowFixture {
 protected:
  // Builds the same window as the other tests, but with German strings loaded.
  GermanFrame() : WindowFixture(res::Language::German) {}
};

// Connection text, refusal, change count, menu title and the differences table all appear in
// German.
TEST_F(GermanFrame, StatusBarAndRefusalInGerman) {
  clientArea->refreshView();
  EXPECT_EQ(frame->connectionText(), "Kein Adapter");
  connectTo("talon-ext");
  showActive();
  EXPECT_EQ(frame->connectionText(), "WAVEPUCK mit TALON 200");
  const QString before = textOf(1006);
  typeInto(1006, "9000");
  EXPECT_EQ(frame->messageText(),
            "BEC-Spannung: 5000 bis 8000 mV erlaubt; " + before + " behalten");
  typeInto(1006, "7000");
  EXPECT_EQ(frame->changesText(), "1 Einstellung geändert, nicht gespeichert");
  EXPECT_EQ(frame->menuBar()->actions().at(0)->text(), "&Datei");

  QStringList headers;
  onDialog = [&](QDialog& dialog) {
    auto* differences = qobject_cast<ui::qt::DifferencesDialog*>(&dialog);
    ASSERT_NE(differences, nullptr);
    for (int column = 0; column < 3; ++column)
      headers << differences->table()->horizontalHeaderItem(column)->text();
    headers << cell(differences->table(), 0, 0);
  };
  trigger(Command::ShowChanges);
  EXPECT_EQ(headers, (QStringList{"Einstellung", "Regler", "Fenster", "BEC-Spannung"}));
}

}  // namespace
}  // namespace trimwerk::testing
