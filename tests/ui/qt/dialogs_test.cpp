/*
 * Drives the Qt Load Defaults dialog and the message box offscreen. It checks the dialog's items
 * and tab order, OK staying disabled until a model type is picked, and the finished result: the
 * picked model type, or 0 on Cancel or Escape. It also checks the German texts and that the modal
 * run helpers return what the simulated user chose.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include "ui/qt/load_defaults_dialog.h"
#include "ui/qt/message_box.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

struct OpenDialog {
  // Shows the dialog and waits until it is active, so that key clicks reach it.
  explicit OpenDialog(res::Language language = res::Language::English) : dialog(language, nullptr) {
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // Null when the item is missing or is not a button.
  QAbstractButton* button(int id) { return qobject_cast<QAbstractButton*>(dialog.item(id)); }
  ui::qt::LoadDefaultsDialog dialog;
  // Declared after dialog, so the spy connects to a dialog that is already constructed and records
  // each finished emission with its result.
  QSignalSpy finished{&dialog, &QDialog::finished};
};

TEST(LoadDefaultsDialog, HasItsEightItemsInTabOrder) {
  OpenDialog open;
  EXPECT_EQ(open.dialog.windowTitle(), "Load Model Defaults");
  for (int id : {40006, 40002, 40003, 40004, 40005, 40007, 2, 1})
    ASSERT_NE(open.dialog.item(id), nullptr) << id;
  EXPECT_EQ(open.button(40003)->text(), "Sports plane");
  EXPECT_EQ(open.button(2)->text(), "Cancel");

  // Tab from the first radio: the radio group counts once, then Cancel, then OK (still disabled,
  // so it is skipped).
  open.button(40002)->setFocus(Qt::TabFocusReason);
  // The radio group counts once and the disabled OK is skipped, so one Tab reaches Cancel.
  QTest::keyClick(open.button(40002), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), open.button(2));
}

TEST(LoadDefaultsDialog, OkWaitsForAModelTypeThenStaysEnabled) {
  OpenDialog open;
  EXPECT_FALSE(open.button(1)->isEnabled());
  QTest::keyClick(&open.dialog, Qt::Key_Return);  // nothing picked: the dialog stays open
  EXPECT_TRUE(open.dialog.isVisible());
  EXPECT_EQ(open.finished.count(), 0);

  QTest::mouseClick(open.button(40004), Qt::LeftButton);
  EXPECT_TRUE(open.button(1)->isEnabled());
  // The radios are exclusive, so picking 40003 unchecks 40004.
  QTest::mouseClick(open.button(40003), Qt::LeftButton);
  EXPECT_FALSE(open.button(40004)->isChecked());
  QTest::mouseClick(open.button(1), Qt::LeftButton);
  ASSERT_EQ(open.finished.count(), 1);
  EXPECT_EQ(open.finished.at(0).at(0).toInt(), 2);  // Sports plane
}

TEST(LoadDefaultsDialog, CancelAndEscapeGiveZero) {
  {
    OpenDialog open;
    QTest::mouseClick(open.button(40005), Qt::LeftButton);
    // Cancel gives 0 even though RC Car was picked.
    QTest::mouseClick(open.button(2), Qt::LeftButton);
    ASSERT_EQ(open.finished.count(), 1);
    EXPECT_EQ(open.finished.at(0).at(0).toInt(), 0);
  }
  {
    OpenDialog open;
    QTest::mouseClick(open.button(40002), Qt::LeftButton);
    QTest::keyClick(&open.dialog, Qt::Key_Escape);
    ASSERT_EQ(open.finished.count(), 1);
    EXPECT_EQ(open.finished.at(0).at(0).toInt(), 0);
  }
}

TEST(LoadDefaultsDialog, SpeaksGerman) {
  OpenDialog open(res::Language::German);
  EXPECT_EQ(open.dialog.windowTitle(), "Modelldefaults laden");
  EXPECT_EQ(open.button(40002)->text(), "Segelflugzeug");
  EXPECT_EQ(open.button(2)->text(), "Abbrechen");
}

TEST(LoadDefaultsDialog, RunReturnsThePickedModelType) {
  // The zero-delay timer fires once the dialog's modal loop runs and acts as the user, picking RC
  // Car and pressing Return, so 4 comes back.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<ui::qt::LoadDefaultsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->item(40005)), Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(ui::qt::runLoadDefaultsDialog(res::Language::English, nullptr), 4);
}

TEST(MessageBox, ShowsCaptionTextAndIconModally) {
  QString seenTitle, seenText;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seenTitle = box->windowTitle();
    seenText = box->text();
    seenIcon = box->icon();
    // Clicking OK ends the modal loop, so showMessageBox returns.
    box->button(QMessageBox::Ok)->click();
  });
  ui::qt::showMessageBox(nullptr, u"Communication error", u"first line\r\n\r\nsecond line",
                         link::MessageIcon::Error);
  EXPECT_EQ(seenTitle, "Communication error");
  // CRLF line breaks reach Qt as plain LF.
  EXPECT_EQ(seenText, "first line\n\nsecond line");
  // link::MessageIcon::Error is shown with Qt's Critical icon.
  EXPECT_EQ(seenIcon, QMessageBox::Critical);
}

}  // namespace
}  // namespace trimwerk::testing
