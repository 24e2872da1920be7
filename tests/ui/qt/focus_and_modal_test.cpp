// The window's behaviour around the focus and modal message boxes: what a user does while a box
// is open, or when the adapter goes away under a field, must not change a setting.
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>

#include "ui/qt/message_box.h"
#include "ui/qt/transfer_progress.h"
#include "ui/qt/up_down_control.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

class FocusAndModal : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    connectTo(sim::sampleAdapter());  // TALON 160: BEC 5600 mV, pole count 2, gear ratio 1.00:1
    showActive();
    messages.clear();
    transport.clearLog();
  }

  // Real, modal boxes, each closed after `openMs` by a "user" who has released the mouse.
  void useRealBoxes(int openMs) {
    clientArea->setMessagePresenter([this, openMs](QWidget* owner, const std::u16string& caption,
                                                   const std::u16string& text,
                                                   link::MessageIcon icon) {
      messages.push_back({owner == clientArea, caption, text, icon});
      QTimer::singleShot(openMs, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          QTest::mouseRelease(box, Qt::LeftButton);
          box->accept();
        }
      });
      ui::qt::showMessageBox(owner, caption, text, icon);
    });
  }

  std::map<int, QString> fieldTexts() {
    std::map<int, QString> texts;
    for (int id : {1006, 1011, 1013, 1015, 1016, 1017, 1019, 1021, 1024, 1026, 1027})
      texts[id] = textOf(id);
    return texts;
  }
};

TEST_F(FocusAndModal, UnplugUnderAFieldKeepsEveryFieldsText) {
  const auto before = fieldTexts();
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "6000");
  transport.unplug(kAdapterPath);

  ASSERT_EQ(messages.size(), 1u);  // the connection lost message
  EXPECT_EQ(fieldTexts(), before) << "typed text dropped, every other field as populated";
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(QApplication::focusWidget(), clientArea);
}

TEST_F(FocusAndModal, ErrorBoxOverTheUpDownEndsItsRepeating) {
  useRealBoxes(600);  // longer than the up-down's first repeat delay
  qobject_cast<QLineEdit*>(control(1019))->setText("13");
  auto* upDown = control<ui::qt::UpDownControl>(1020);
  QTest::mousePress(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 3));
  QTest::qWait(800);

  EXPECT_EQ(messages.size(), 1u) << "one step, one box";
  EXPECT_EQ(textOf(1019), "15");
  EXPECT_EQ(state.block.get(params::field::poleCount), 2);
  QTest::mouseRelease(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 3));
}

TEST_F(FocusAndModal, ErrorBoxWhileMovingToADecimalFieldChangesNoOtherSetting) {
  typeInto(1021, "3.3");  // stored as 330, shown "3.30:1"
  ASSERT_EQ(state.block.get(params::field::gearRatio), 330);
  useRealBoxes(100);
  control(1019)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1019), "13");
  QTest::mouseClick(control(1021), Qt::LeftButton);
  QTest::qWait(200);

  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(state.block.get(params::field::gearRatio), 330);
  EXPECT_EQ(textOf(1019), "2");
  control(1034)->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(state.block.get(params::field::gearRatio), 330);
}

TEST_F(FocusAndModal, ComingBackToTheWindowLeavesTheFieldAsItShows) {
  typeInto(1006, "");  // nothing: the field shows the stored value
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "6000");

  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000)
      << "leaving the window commits the field";
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QCoreApplication::processEvents();

  EXPECT_EQ(textOf(1006), "6000mV");
  EXPECT_EQ(QApplication::focusWidget(), frame.get()) << "the window itself holds the focus";
}

TEST_F(FocusAndModal, WheelOverAListWithoutTheFocusChangesNothing) {
  control(1006)->setFocus(Qt::MouseFocusReason);
  const std::uint32_t flags = state.block.get(params::field::flags);
  QWidget* brake = control(1018);
  const QPointF inside(brake->width() / 2.0, brake->height() / 2.0);
  QWheelEvent wheel(inside, brake->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(brake, &wheel);
  EXPECT_EQ(state.block.get(params::field::flags), flags);
  EXPECT_EQ(qobject_cast<QComboBox*>(brake)->currentIndex(), 0);
}

TEST_F(FocusAndModal, EnterOnTheFocusedStoreButtonStores) {
  control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(control(1006), "6200");
  QTest::keyClick(control(1006), Qt::Key_Return);  // to the button, without storing
  EXPECT_TRUE(sentCommands().empty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            u"The configuration parameters has been transfered to the ESC successfully");
  EXPECT_EQ(adapter().eeprom.at(16), 0x38);  // 6200 = 0x1838
  EXPECT_EQ(adapter().eeprom.at(17), 0x18);
}

TEST_F(FocusAndModal, ProgressBarAdvancesWithAWaitCursorDuringAStore) {
  auto* bar = clientArea->findChild<ui::qt::TransferProgress*>();
  std::vector<int> seen;
  bool waitCursorWhileShown = true;
  link->pause = [&](std::chrono::milliseconds pause) {
    if (pause.count() == 20)
      seen.push_back(bar->isVisible() ? bar->done() : -1);
    if (bar->isVisible()) {
      const QCursor* cursor = QApplication::overrideCursor();
      waitCursorWhileShown &= cursor && cursor->shape() == Qt::WaitCursor;
    }
  };
  QTest::mouseClick(control(1034), Qt::LeftButton);
  // After each command of the write up to the last data block, then after each command of the
  // read-back, whose bar starts anew; the pause after the read's last command follows its end.
  ASSERT_EQ(seen.size(), 10u);
  for (std::size_t i = 1; i < 7; ++i)
    EXPECT_GT(seen[i], seen[i - 1]) << i;
  EXPECT_GE(seen.front(), 1);
  EXPECT_EQ(seen[7], 1);
  EXPECT_EQ(seen[8], 2);
  EXPECT_TRUE(waitCursorWhileShown);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace trimwerk::testing
