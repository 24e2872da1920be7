// A user who leaves every modal window (a message box, a question, a dialog) as soon as it is open,
// by pressing Escape or by the close button of its title bar (a close event). A window that stays
// open after that is noted as stuck and ended by force, so that a test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>

namespace trimwerk::testing {

enum class Leave { Escape, CloseButton };

inline const char* leaveName(Leave how) {
  return how == Leave::Escape ? "Escape" : "CloseButton";
}

inline void PrintTo(Leave how, std::ostream* out) {
  *out << leaveName(how);
}

class ModalLeaver {
 public:
  // `onOpen` sees each modal window once, before it is left.
  explicit ModalLeaver(Leave how, std::function<void(QWidget*)> onOpen = {})
      : how_(how), onOpen_(std::move(onOpen)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(kTickMs);
  }

  int left() const { return left_; }     // modal windows left
  bool stuck() const { return stuck_; }  // one stayed open after Escape or the close button

 private:
  static constexpr int kTickMs = 10;
  static constexpr int kStuckTicks = 30;

  void tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    if (modal != current_) {
      current_ = modal;
      ticksOpen_ = 0;
      if (onOpen_)
        onOpen_(modal);
      ++left_;
      if (how_ == Leave::Escape) {
        // To the control with the focus, as a key press goes; the window gets it from there.
        QWidget* target = QApplication::focusWidget();
        if (!target || (target != modal && !modal->isAncestorOf(target)))
          target = modal;
        QTest::keyClick(target, Qt::Key_Escape);
      } else {
        modal->close();
      }
      return;
    }
    if (++ticksOpen_ == kStuckTicks) {
      stuck_ = true;
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
      else
        modal->hide();
    }
  }

  Leave how_;
  std::function<void(QWidget*)> onOpen_;
  QTimer timer_;
  QPointer<QWidget> current_;
  int ticksOpen_ = 0;
  int left_ = 0;
  bool stuck_ = false;
};

}  // namespace trimwerk::testing
