// The edit field of the client area. It tells the window when it gains and loses the keyboard
// focus (the window empties and commits the field then), moves the focus on when Enter is
// released, and, for digit fields, refuses every typed character that is not a digit. Pasted text
// is not filtered: the field editors parse whatever the field holds.
#pragma once

#include <QLineEdit>

namespace trimwerk::ui::qt {

class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  FieldEdit(int controlId, bool digitsOnly, QWidget* parent);

  int controlId() const { return controlId_; }
  bool digitsOnly() const { return digitsOnly_; }
  // Entered by the user and not yet left: the text is being typed.
  bool isEntered() const { return entered_; }

 signals:
  void focusEntered(int controlId);
  void focusLeft(int controlId);
  void enterReleased(int controlId);
  // Up or Down arrow pressed, for the up-down control attached to this field (+1 up, -1 down).
  void arrowStep(int direction);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  int controlId_;
  bool digitsOnly_;
  bool entered_ = false;
};

}  // namespace trimwerk::ui::qt
