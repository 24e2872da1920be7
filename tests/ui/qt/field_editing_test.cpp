/*
 * Checks how the settings window's editable fields carry typed, pasted, stepped and chosen values
 * into the parameter block. Each test starts from one simulated adapter that is connected and
 * shown, with the transport log cleared. Widgets are reached by their control ids and edited with
 * QTest key and mouse events. Results are read from state.block, the recorded message boxes and
 * sentCommands. In these tests a field commits when the focus leaves it; Enter only moves the
 * focus.
 */
#include <QComboBox>
#include <QRadioButton>

#include "params/checksum.h"
#include "ui/qt/field_edit.h"
#include "ui/qt/up_down_control.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

class FieldEditing : public WindowFixture {
 protected:
  // The base SetUp must run first so the window exists. Connecting before showing fills the fields
  // with the adapter's block. Clearing the log last keeps the reads made while connecting out of
  // sentCommands, which the Enter test expects to be empty.
  void SetUp() override {
    WindowFixture::SetUp();
    connectTo(sim::sampleAdapter());  // TALON 160, 80-byte block, BEC 5600 mV, pole count 2
    showActive();
    transport.clearLog();
  }
};

// Entering a field blanks its formatted text, here "5600mV". Typing 6000 and tabbing to 1015
// commits 6000 and reformats it with its unit. The newly entered field is then blanked in turn.
TEST_F(FieldEditing, EnteringEmptiesTheFieldAndLeavingCommitsIt) {
  EXPECT_EQ(textOf(1006), "5600mV");
  control(1006)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(textOf(1006), "");
  QTest::keyClicks(control(1006), "6000");
  control(1015)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(textOf(1006), "6000mV");
  EXPECT_EQ(textOf(1015), "");  // the field now entered
}

// 8001 lies above the range the field allows, so nothing reaches the block and the stored 5600 is
// shown again. The refusal opens no message box, so the messages list stays empty.
TEST_F(FieldEditing, RefusedInputShowsTheStoredValueAgain) {
  typeInto(1006, "8001");
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(textOf(1006), "5600mV");
  EXPECT_TRUE(messages.empty());
}

// Return commits 1500 into the block and moves the focus to control 1034, the store button. No
// command is sent, so storing still needs a second step.
TEST_F(FieldEditing, EnterMovesTheFocusToStoreWithoutStoring) {
  control(1026)->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(control(1026), "1500");
  QTest::keyClick(control(1026), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), control(1034));
  EXPECT_EQ(state.block.get(params::field::slewRatePos), 1500);
  EXPECT_EQ(textOf(1026), "1500ms");
  EXPECT_TRUE(sentCommands().empty()) << "Enter must not store";
}

// Of the keys "5a.0-0 0", the digit field keeps only the digits, which gives "5000". The gear
// ratio field 1021 takes the whole text "3.5:1". When it loses the focus it stores the ratio times
// one hundred: 3.5 becomes 350.
TEST_F(FieldEditing, DigitFieldsRefuseTypedNonDigitsTextFieldsTakeThem) {
  control(1006)->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(control(1006), "5a.0-0 0");
  EXPECT_EQ(textOf(1006), "5000");
  // The capacity warning shows "0.0Ah" but, like every warning field, takes only digits.
  EXPECT_TRUE(control<ui::qt::FieldEdit>(1029)->digitsOnly());
  control(1021)->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(control(1021), "3.5:1");
  EXPECT_EQ(textOf(1021), "3.5:1");
  control(1034)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(state.block.get(params::field::gearRatio), 350);
}

// QLineEdit::insert bypasses the key filtering that digit fields apply to typed keys, so "6500 mV"
// arrives whole. The commit on leaving the field still gives 6500 in the block.
TEST_F(FieldEditing, PastedTextReachesTheEditorOfADigitField) {
  control(1006)->setFocus(Qt::TabFocusReason);
  qobject_cast<QLineEdit*>(control(1006))->insert("6500 mV");  // as a paste inserts it
  control(1034)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6500);
}

// 13 is odd, so it fails the pole count rule. One error box owned by the window appears, the field
// goes back to 2, and the block keeps 2. An empty entry afterwards is not an error: no second box
// appears and 2 is shown again.
TEST_F(FieldEditing, InvalidPoleCountShowsTheErrorThenThePreviousCount) {
  typeInto(1019, "13");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Invalid data");
  EXPECT_EQ(messages[0].text,
            u"This pole count is invalid. The pole count must between 2 and 32 and must be even.");
  EXPECT_EQ(messages[0].icon, link::MessageIcon::Error);
  EXPECT_TRUE(messages[0].ownedByWindow);
  EXPECT_EQ(textOf(1019), "2");
  EXPECT_EQ(state.block.get(params::field::poleCount), 2);

  typeInto(1019, "");  // left empty: no message
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(textOf(1019), "2");
}

// The message presenter runs while the error box would be open. It swaps the adapter for one whose
// block holds pole count 10. After the box, the field must show what the block now holds, 10,
// rather than the count from before the error.
TEST_F(FieldEditing, AfterThePoleCountErrorTheFieldShowsWhatTheBlockHoldsThen) {
  // While the box is open the adapter is unplugged and another ESC plugged in, whose block holds
  // the pole count 10; its block is read in the box's modal loop.
  sim::SimulatedAdapter other = sim::sampleAdapter();
  params::EscParameterBlock otherBlock;
  // Only the first 80 bytes are copied, which is the block size of the sample adapter.
  std::copy_n(other.eeprom.begin(), 80, otherBlock.bytes().begin());
  otherBlock.set(params::field::poleCount, std::uint16_t{10});
  // Recomputing the checksum after the change lets the swapped-in block be read as valid.
  storeChecksum(otherBlock);  // a block the ESC holds whole, not a damaged one
  sim::storeInEeprom(other, std::span(otherBlock.bytes()).first(80));
  clientArea->setMessagePresenter(
      [&](QWidget*, const std::u16string&, const std::u16string& text, link::MessageIcon) {
        messages.push_back({true, u"", text, link::MessageIcon::Error});
        // Only the pole count error triggers the swap. Any other message, such as the one the
        // unplug itself may raise, is just recorded.
        if (text.starts_with(u"This pole count is invalid")) {
          transport.unplug(kAdapterPath);
          // The replacement interface gets a different device path, so it shows up as a newly
          // plugged adapter.
          sim::SimulatedInterface device = sim::adapterInterface("/dev/hidraw4");
          device.adapter = other;
          transport.plug(std::move(device));
        }
      });
  typeInto(1019, "13");
  ASSERT_EQ(state.block.get(params::field::poleCount), 10);
  EXPECT_EQ(textOf(1019), "10");
}

// The two click points lie 3 pixels inside the top and bottom edges and hit the up and down
// halves. Counts step by 2: 2 goes up to 4, then down to 2 and stays at 2. From 30, three steps up
// give 32, 32 and 32. Stepping never reaches an invalid count, so no box appears.
TEST_F(FieldEditing, UpDownStepsByTwoWithinItsRangeAndStoresThePoleCount) {
  auto* upDown = control<ui::qt::UpDownControl>(1020);
  const QPoint upper(upDown->width() / 2, 3), lower(upDown->width() / 2, upDown->height() - 3);
  QTest::mouseClick(upDown, Qt::LeftButton, {}, upper);
  EXPECT_EQ(textOf(1019), "4");
  EXPECT_EQ(state.block.get(params::field::poleCount), 4);
  QTest::mouseClick(upDown, Qt::LeftButton, {}, lower);
  QTest::mouseClick(upDown, Qt::LeftButton, {}, lower);  // held at the lower bound
  EXPECT_EQ(textOf(1019), "2");
  EXPECT_EQ(state.block.get(params::field::poleCount), 2);

  typeInto(1019, "30");
  for (int i = 0; i < 3; ++i)
    QTest::mouseClick(upDown, Qt::LeftButton, {}, upper);
  EXPECT_EQ(textOf(1019), "32");
  EXPECT_EQ(state.block.get(params::field::poleCount), 32);
  EXPECT_TRUE(messages.empty());
}

// Two Down keys select index 2 of the brake list, which sets the low two flag bits (0x3). End
// picks the governor list's last entry. The governor bits under mask 0xE0 become 0x60, and the
// brake bits stay 0x3, so together they give 0x63. Only the brake list's display goes back to
// index 0.
TEST_F(FieldEditing, ListChoiceSetsFlagsAndResetsTheOtherListsDisplay) {
  auto* brake = control<QComboBox>(1018);
  auto* governor = control<QComboBox>(1014);
  brake->setFocus(Qt::TabFocusReason);
  QTest::keyClick(brake, Qt::Key_Down);  // "Switching Brake"
  QTest::keyClick(brake, Qt::Key_Down);  // "Proportional"
  EXPECT_EQ(state.block.get(params::field::flags) & 0x3u, 0x3u);
  governor->setFocus(Qt::TabFocusReason);
  QTest::keyClick(governor, Qt::Key_End);                           // "Governor Store"
  EXPECT_EQ(state.block.get(params::field::flags) & 0xE3u, 0x63u);  // both kept in the block
  EXPECT_EQ(brake->currentIndex(), 0);                              // only the display is reset
}

// Index changes made by the program, as during populateFields, must not run the choice handlers.
// The flags word therefore stays exactly as before.
TEST_F(FieldEditing, ProgramSetSelectionsStartNoHandler) {
  const std::uint32_t before = state.block.get(params::field::flags);
  clientArea->populateFields();
  control<QComboBox>(1018)->setCurrentIndex(2);
  EXPECT_EQ(state.block.get(params::field::flags), before);
}

// Each click on check box 1007 toggles bit 0x400 of the flags word: the first click sets it, the
// second clears it.
TEST_F(FieldEditing, CheckBoxClickSetsItsBit) {
  QTest::mouseClick(control(1007), Qt::LeftButton);
  EXPECT_EQ(state.block.get(params::field::flags) & 0x400u, 0x400u);
  QTest::mouseClick(control(1007), Qt::LeftButton);
  EXPECT_EQ(state.block.get(params::field::flags) & 0x400u, 0u);
}

}  // namespace
}  // namespace trimwerk::testing
