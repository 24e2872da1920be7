// Undo and redo of the user's edits: each kind of edit is one step, walked back and forth with the
// block compared after each; nothing reaches the ESC; what a store and a read do to the history;
// taking one setting or all back to the ESC's values.
#include <QUndoStack>

#include "ui/qt/up_down_control.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

using Command = ui::qt::MainWindow::Command;

// Each test starts connected to the sample adapter with the window shown and active, so shortcuts
// and focus changes act as they do for the user.
class Undo : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    connectTo(sim::sampleAdapter());  // TALON 160: BEC 5600 mV, pole count 2, auto timing
    showActive();
    // The start-up connection may show messages; dropping them lets a test see only the messages
    // its own steps cause.
    messages.clear();
  }

  // The client area's undo stack; its count() is the number of steps kept, undone ones included
  // until a new step drops them.
  QUndoStack& history() { return *clientArea->history(); }

  // Clicks three pixels from the top of the up-down control, in the upper half, so the pole count
  // steps up by one increment (2 to 4 on the sample adapter).
  void stepPoleCountUp() {
    auto* upDown = control<ui::qt::UpDownControl>(1020);
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 3));
  }
};

TEST_F(Undo, EveryKindOfEditIsOneStepBackAndForth) {
  // A file to open as the last edit: the settings with a gear ratio of 2.50:1.
  const std::filesystem::path file = folder / "geared.trimwerk.json";
  typeInto(1021, "2.5");
  ASSERT_TRUE(frame->saveSettingsFile(QString::fromStdString(file.string())));
  history().undo();
  ASSERT_EQ(state.block.get(params::field::gearRatio), 100);
  // The defaults dialog answers 4, so Load defaults proceeds without a dialog being shown.
  clientArea->setDefaultsDialogRunner([](QWidget*) { return 4; });  // RC Car
  // blocks[0] and becTexts[0] hold the state before any edit; edited() appends the state after
  // each edit, so blocks[i] is the state after edit i.
  std::vector<params::EscParameterBlock> blocks{state.block};
  std::vector<QString> becTexts{textOf(1006)};
  const auto edited = [&] {
    blocks.push_back(state.block);
    becTexts.push_back(textOf(1006));
  };

  typeInto(1006, "6000");
  ASSERT_EQ(state.block.get(params::field::becVoltage), 6000);
  edited();
  auto* battery = control<QComboBox>(1010);
  battery->setFocus(Qt::TabFocusReason);
  QTest::keyClick(battery, Qt::Key_Down);  // another battery type
  edited();
  QTest::mouseClick(control(1007), Qt::LeftButton);  // reverse rotation
  edited();
  QTest::mouseClick(control(1023), Qt::LeftButton);  // fix timing
  ASSERT_EQ(state.block.get(params::field::flags) & 0x200u, 0u);
  edited();
  stepPoleCountUp();
  ASSERT_EQ(state.block.get(params::field::poleCount), 4);
  edited();
  QTest::mouseClick(control(1009), Qt::LeftButton);  // Load defaults
  edited();
  chosenFile = QString::fromStdString(file.string());
  trigger(Command::OpenSettings);
  ASSERT_EQ(state.block.get(params::field::gearRatio), 250);
  edited();

  // Seven edits: BEC voltage, battery type, rotation, fix timing, pole count, defaults and the
  // opened file. Pushing the first of them removed the undone gear-ratio step.
  ASSERT_EQ(history().count(), 7) << "one step per edit (the gear ratio undone was dropped)";
  // Each edit must change the block, or an undo step could not be told from its neighbour.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
    ASSERT_NE(blocks[i], blocks[i + 1]) << "edit " << i + 1 << " changed nothing";

  // Clears the traffic of the connection and the edits, so sentCommands() shows only what undo and
  // redo send.
  transport.clearLog();
  // Runs i from blocks.size() - 2 down to 0 (6..0 for eight snapshots), so undo number k restores
  // the block as it was before edit 7 - k + 1.
  for (std::size_t i = blocks.size() - 1; i-- > 0;) {
    ASSERT_TRUE(frame->action(Command::Undo)->isEnabled());
    trigger(Command::Undo);
    EXPECT_EQ(state.block, blocks[i]) << "after undoing edit " << i + 1;
    EXPECT_EQ(textOf(1006), becTexts[i]) << "after undoing edit " << i + 1;
  }
  // After the last undo, the window is back at the ESC's values: 5600 mV, auto timing with its
  // angle field disabled, and nothing to store.
  EXPECT_FALSE(frame->action(Command::Undo)->isEnabled());
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(textOf(1006), "5600mV");
  EXPECT_TRUE(control<QAbstractButton>(1022)->isChecked());
  EXPECT_FALSE(control(1024)->isEnabled()) << "auto timing again: no fix-timing angle";
  EXPECT_EQ(frame->changesText(), "No changes to store");

  // Redo walks the same snapshots forward, from blocks[1] to the last.
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    ASSERT_TRUE(frame->action(Command::Redo)->isEnabled());
    trigger(Command::Redo);
    EXPECT_EQ(state.block, blocks[i]) << "after redoing edit " << i;
    EXPECT_EQ(textOf(1006), becTexts[i]) << "after redoing edit " << i;
  }
  EXPECT_FALSE(frame->action(Command::Redo)->isEnabled());
  EXPECT_TRUE(sentCommands().empty()) << "undo and redo send nothing to the ESC";
  EXPECT_TRUE(messages.empty());
}

// typeInto leaves the focus on "Store adjustments", so the shortcuts reach the window through a
// button, not through a field.
TEST_F(Undo, CtrlZAndCtrlShiftZWalkTheHistory) {
  typeInto(1006, "6000");
  ASSERT_EQ(QApplication::focusWidget(), control(1034));
  QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
}

// The 7000 is still being typed when Undo is triggered. Undo first commits it as a step, then
// undoes that step, so two steps remain (6000 done, 7000 undone) and Redo brings back 7000.
TEST_F(Undo, UndoFromTheMenuCommitsTheFieldBeingTypedFirst) {
  typeInto(1006, "6000");
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "7000");
  trigger(Command::Undo);  // the typed value became a step, and that step is undone
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(textOf(1006), "6000mV");
  EXPECT_EQ(history().count(), 2);
  trigger(Command::Redo);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
}

// Typing the value already shown, a value above the field's range and an empty field each leave
// the block as it was, so none of them becomes a step.
TEST_F(Undo, AFieldLeftWithItsValueOrARefusedValueIsNoStep) {
  typeInto(1006, "5600");
  typeInto(1006, "9999");  // beyond 8000 mV: refused
  typeInto(1006, "");
  EXPECT_EQ(history().count(), 0);
  EXPECT_FALSE(frame->action(Command::Undo)->isEnabled());
}

// The stored BEC voltage is read back from the simulated EEPROM as a little-endian word in bytes
// 16 and 17. Undoing after the store changes only the window's block, so it becomes one unstored
// change, and the ESC keeps 6000.
TEST_F(Undo, AStoreKeepsTheHistoryAndUndoAfterItIsAChangeToStore) {
  typeInto(1006, "6000");
  trigger(Command::StoreAdjustments);
  ASSERT_EQ(adapter().eeprom[16] | (adapter().eeprom[17] << 8), 6000);
  ASSERT_EQ(frame->changesText(), "No changes to store");
  transport.clearLog();
  trigger(Command::Undo);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(frame->changesText(), "1 setting changed, not stored");
  EXPECT_TRUE(sentCommands().empty());
  EXPECT_EQ(adapter().eeprom[16] | (adapter().eeprom[17] << 8), 6000) << "the ESC keeps its store";
}

// The first answer, 0, discards the typed change. The read then replaces the block with the ESC's,
// and the history is emptied, so Undo is disabled.
TEST_F(Undo, AReadThatReplacesTheWindowsSettingsStartsTheHistoryAnew) {
  typeInto(1006, "6000");
  answers = {0};  // read the ESC again and discard the change
  trigger(Command::ReadAgain);
  ASSERT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(history().count(), 0);
  EXPECT_FALSE(frame->action(Command::Undo)->isEnabled());
}

// After the store, the ESC holds what the window shows, so the read asks nothing and the one typed
// step stays undoable.
TEST_F(Undo, AReadAfterAStoreThatBringsTheSameSettingsKeepsTheHistory) {
  typeInto(1006, "6000");
  trigger(Command::StoreAdjustments);
  trigger(Command::ReadAgain);  // nothing to discard: no question
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(history().count(), 1);
  trigger(Command::Undo);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
}

// Only the BEC voltage, the focused field's setting, goes back to the ESC's 5600; the gear ratio
// keeps 330. The revert adds a third step, after the two typed ones, and undoing it restores 6000.
TEST_F(Undo, RevertSettingTakesBackOnlyTheFocusedControlsValue) {
  typeInto(1006, "6000");
  typeInto(1021, "3.3");
  ASSERT_EQ(state.block.get(params::field::gearRatio), 330);
  control(1006)->setFocus(Qt::MouseFocusReason);  // the user is in the BEC-voltage field
  transport.clearLog();
  trigger(Command::RevertSetting);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(textOf(1006), "5600mV");
  EXPECT_EQ(state.block.get(params::field::gearRatio), 330);
  EXPECT_EQ(history().count(), 3) << "the revert is a step of its own";
  trigger(Command::Undo);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(sentCommands().empty());
}

// Clicking fix timing leaves the focus on that radio button, so Revert setting takes back the
// whole timing choice: bit 0x200 is set again, auto timing is checked and the angle field is
// disabled.
TEST_F(Undo, RevertSettingOfARadioButtonTakesBackTheTimingChoice) {
  QTest::mouseClick(control(1023), Qt::LeftButton);  // fix timing, and the focus is on it
  ASSERT_EQ(state.block.get(params::field::flags) & 0x200u, 0u);
  trigger(Command::RevertSetting);
  EXPECT_EQ(state.block.get(params::field::flags) & 0x200u, 0x200u);
  EXPECT_TRUE(control<QAbstractButton>(1022)->isChecked());
  EXPECT_FALSE(control(1024)->isEnabled());
}

// Revert all is disabled while the block equals the ESC's. After two edits, it restores both
// values in one step, so a single undo brings both edits back.
TEST_F(Undo, RevertAllTakesTheEscsValuesAsOneStep) {
  const params::EscParameterBlock esc = state.block;
  EXPECT_FALSE(frame->action(Command::RevertAll)->isEnabled()) << "nothing to revert";
  typeInto(1006, "6000");
  typeInto(1021, "3.3");
  ASSERT_TRUE(frame->action(Command::RevertAll)->isEnabled());
  transport.clearLog();
  trigger(Command::RevertAll);
  EXPECT_EQ(state.block, esc);
  EXPECT_EQ(frame->changesText(), "No changes to store");
  EXPECT_TRUE(sentCommands().empty());
  trigger(Command::Undo);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(state.block.get(params::field::gearRatio), 330);
}

// Once the adapter is unplugged there are no ESC values to revert to: both revert commands are
// disabled, and calling revertAllToEsc directly leaves the typed value in place.
TEST_F(Undo, NothingToRevertToWithoutTheEsc) {
  typeInto(1006, "6000");
  transport.unplug(kAdapterPath);
  EXPECT_FALSE(frame->action(Command::RevertAll)->isEnabled());
  EXPECT_FALSE(frame->action(Command::RevertSetting)->isEnabled());
  clientArea->revertAllToEsc();
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000) << "typed changes are kept";
}

}  // namespace
}  // namespace trimwerk::testing
