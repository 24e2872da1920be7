/*
 * Checks the client area as the program builds it from the control layout table. Each layout row
 * becomes a direct child found by the object name "control-<id>" at the row's rectangle, with two
 * kinds of adjustment. Further tests cover which controls show and their first texts, the disabled
 * inputs a bootloader-mode adapter leaves, the Tab order over the enabled tab stops, the two
 * timing radio buttons acting as one group, and the texts under the German string table.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui/control_layout.h"
#include "ui/qt/control_factory.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

class WindowBuild : public WindowFixture {};

TEST_F(WindowBuild, HasEveryControlOfTheLayoutByIdAtItsPlace) {
  // Counts only direct children that carry a control id, so the group boxes' and combo boxes' own
  // inner widgets are not counted.
  int controls = 0;
  for (QWidget* child : clientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (ui::qt::controlIdOf(child) >= 0)
      ++controls;
  EXPECT_EQ(controls, 65);

  for (const ui::ControlRow& row : ui::controlLayout()) {
    QWidget* widget = clientArea->findChild<QWidget*>(QStringLiteral("control-%1").arg(row.id));
    ASSERT_NE(widget, nullptr) << row.id;
    EXPECT_EQ(widget->parentWidget(), clientArea) << row.id;
    EXPECT_EQ(ui::qt::controlIdOf(widget), row.id);
    QRect expected(row.x, row.y, row.width, row.height);
    // The row's rectangle for 1019 is wider than the built widget, because the up-down control
    // beside it takes part of that width.
    if (row.id == 1019)
      expected.setWidth(50);  // narrowed by the up-down control beside it
    // A combo box's layout height covers its dropped-down list, while the widget itself stays 25
    // high, so the expected rectangle is cut to that.
    if (qobject_cast<QComboBox*>(widget))
      expected.setHeight(25);  // the list drops below
    EXPECT_EQ(widget->geometry(), expected) << row.id;
  }
}

// Before any connection: 62 of the layout's controls are visible, and 1008, 202 and 1025 stay
// hidden. The value fields start empty of a reading, so BEC voltage shows "0V" and the timing
// angle "0°".
TEST_F(WindowBuild, ShowsSixtyTwoControlsWithTheirInitialTexts) {
  showActive();
  int visible = 0;
  for (const ui::ControlRow& row : ui::controlLayout())
    if (clientArea->control(row.id)->isVisible())
      ++visible;
  EXPECT_EQ(visible, 62);
  for (int hidden : {1008, 202, 1025})
    EXPECT_FALSE(clientArea->control(hidden)->isVisible()) << hidden;

  EXPECT_EQ(textOf(200), "BEC voltage");
  EXPECT_EQ(textOf(1006), "0V");
  EXPECT_EQ(textOf(1024), QString::fromUtf8("0\u00b0"));
  EXPECT_EQ(textOf(224), "WAVEPUCK");
  EXPECT_EQ(control<QGroupBox>(1005)->title(), "Firmware-Info");
  EXPECT_EQ(control<QPushButton>(1034)->text(), "Store adjustments");
  EXPECT_EQ(control<QCheckBox>(1025)->text(), "Soft start");

  auto* governor = control<QComboBox>(1014);
  ASSERT_EQ(governor->count(), 3);
  EXPECT_EQ(governor->itemText(0), "Off");
  EXPECT_EQ(governor->itemText(2), "Governor Store");
  // No item is selected until a block fills the list, so the index is -1 rather than 0.
  EXPECT_EQ(governor->currentIndex(), -1);
  EXPECT_EQ(control<QComboBox>(1010)->itemText(2), "LiFePo");
  EXPECT_EQ(control<QComboBox>(1018)->itemText(1), "Switching Brake");
}

TEST_F(WindowBuild, NoSessionTitleAndEveryInputDisabled) {
  // An adapter that reports mode 1 makes the start-up connection give the session up. The window
  // then shows the unconnected title, disables every input from 1006 to 1034, and shows exactly
  // one message.
  connectTo([] {
    sim::SimulatedAdapter adapter = sim::sampleAdapter();
    adapter.identity.mode = 1;  // bootloader: the session is given up at once
    return adapter;
  }());
  EXPECT_EQ(clientArea->windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");
  for (const ui::ControlRow& row : ui::controlLayout()) {
    if (row.id >= 1006 && row.id <= 1034) {
      EXPECT_FALSE(clientArea->control(row.id)->isEnabled()) << row.id;
    }
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(
      messages[0].text.starts_with(u"A WAVEPUCK/TuneCUBE has found on USB Port which is in"));
}

TEST_F(WindowBuild, TabVisitsTheEnabledTabStopsInCreationOrder) {
  connectTo(sim::sampleAdapter());  // TALON, auto timing: 1024 disabled; 80-byte block
  showActive();
  control(1006)->setFocus(Qt::TabFocusReason);
  std::vector<int> visited;
  for (int i = 0; i < 20; ++i) {
    visited.push_back(ui::qt::controlIdOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  const std::vector<int> expected = {1006, 1007, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016,
                                     1017, 1018, 1019, 1021, 1022, 1026, 1027, 1034, 1006, 1007};
  EXPECT_EQ(visited, expected);
}

// Clicking fix timing unchecks auto timing, enables the angle field 1024 and clears bit 0x200 of
// the flags word; clicking auto timing undoes all three.
TEST_F(WindowBuild, RadioButtonsFormOneExclusiveGroup) {
  connectTo(sim::sampleAdapter());
  showActive();
  auto* autoTiming = control<QRadioButton>(1022);
  auto* fixTiming = control<QRadioButton>(1023);
  EXPECT_TRUE(autoTiming->isChecked());
  QTest::mouseClick(fixTiming, Qt::LeftButton);
  EXPECT_TRUE(fixTiming->isChecked());
  EXPECT_FALSE(autoTiming->isChecked());
  EXPECT_TRUE(control(1024)->isEnabled());
  EXPECT_EQ(state.block.get(params::field::flags) & 0x200u, 0u);
  QTest::mouseClick(autoTiming, Qt::LeftButton);
  EXPECT_FALSE(fixTiming->isChecked());
  EXPECT_FALSE(control(1024)->isEnabled());
  EXPECT_EQ(state.block.get(params::field::flags) & 0x200u, 0x200u);
}

// The same window built with the German string table.
class GermanWindow : public WindowFixture {
 protected:
  GermanWindow() : WindowFixture(res::Language::German) {}
};

// "Firmware-Info", "Governor" and "NiMh/NiCd" come out the same in German as in English, so they
// are checked as texts that do not change with the language.
TEST_F(GermanWindow, ShowsGermanTextsAndTheLiteralsOfEveryLanguage) {
  EXPECT_EQ(control<QPushButton>(1009)->text(), "Modell Defaults laden");
  EXPECT_EQ(control<QPushButton>(1034)->text(), "Einstellungen speichern");
  EXPECT_EQ(control<QGroupBox>(1000)->title(), "Allgemein");
  EXPECT_EQ(textOf(215), QString::fromUtf8("\u00dcbersetzung"));
  EXPECT_EQ(textOf(216), "Slewrate Pos.");
  EXPECT_EQ(textOf(212), "Ri.-Comp.");
  EXPECT_EQ(control<QGroupBox>(1005)->title(), "Firmware-Info");
  EXPECT_EQ(control<QComboBox>(1014)->itemText(0), "Aus");
  EXPECT_EQ(control<QComboBox>(1014)->itemText(1), "Governor");
  EXPECT_EQ(control<QComboBox>(1010)->itemText(0), "NiMh/NiCd");
}

}  // namespace
}  // namespace trimwerk::testing
