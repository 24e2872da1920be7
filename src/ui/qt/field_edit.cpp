#include "ui/qt/field_edit.h"

#include <QKeyEvent>
#include <QPointer>

namespace trimwerk::ui::qt {
namespace {

bool isTypedNonDigit(const QString& typed) {
  for (QChar c : typed) {
    if (c.isPrint() && !(c >= u'0' && c <= u'9'))
      return true;
  }
  return false;
}

bool isEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

FieldEdit::FieldEdit(int controlId, bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), controlId_(controlId), digitsOnly_(digitsOnly) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Every field accepts the longest text the editors read and a bit more, as the system edit does.
  setMaxLength(32767);
}

// A field is entered (and emptied) when the user moves the focus into it, and committed when the
// focus leaves it after that. A context menu of the field takes the focus only for a moment and
// neither leaves nor enters it, so a paste from that menu lands in the text being typed. When the
// window becomes active again (after another window, or a message box), the window itself takes the
// focus, as the system's windows do: the field keeps the text it shows and is not entered.
void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::PopupFocusReason)
    return;
  if (event->reason() == Qt::ActiveWindowFocusReason) {
    QPointer<FieldEdit> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (self && self->hasFocus())
            self->window()->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return;
  }
  entered_ = true;
  emit focusEntered(controlId_);
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason || !entered_)
    return;
  entered_ = false;
  emit focusLeft(controlId_);
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  if (digitsOnly_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      isTypedNonDigit(event->text())) {
    event->accept();  // swallowed: a digit field takes no other typed character
    return;
  }
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    emit arrowStep(event->key() == Qt::Key_Up ? 1 : -1);
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (isEnter(event->key())) {
    event->accept();  // acted on when the key is released
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void FieldEdit::keyReleaseEvent(QKeyEvent* event) {
  if (isEnter(event->key()) && !event->isAutoRepeat()) {
    event->accept();
    emit enterReleased(controlId_);
    return;
  }
  QLineEdit::keyReleaseEvent(event);
}

}  // namespace trimwerk::ui::qt
