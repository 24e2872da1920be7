// The small up-down control beside the pole-count field. Each click (or Up/Down key in the field)
// moves its position by one step within its range, writes the new position into the field as a
// decimal number and notifies the window on every step, also at a bound where the position stays.
// Like the platform's up-down, it first takes over the field's number when the field holds one
// within the range, so a typed value is stepped from.
#pragma once

#include <QWidget>

class QLineEdit;
class QTimer;

namespace trimwerk::ui::qt {

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  UpDownControl(int controlId, QWidget* parent);

  void setBuddy(QLineEdit* buddy);
  void setRange(int lower, int upper);
  void setPosition(int position);
  void setStep(int step);

  int position() const { return position_; }
  int controlId() const { return controlId_; }

  // One step up (+1) or down (-1), as a click on the upper or lower half does.
  void step(int direction);

 signals:
  void stepped(int controlId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void repeatStep();
  void stopRepeating();

  int controlId_;
  QLineEdit* buddy_ = nullptr;
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int step_ = 1;
  int pressedDirection_ = 0;
  QTimer* repeat_;
};

}  // namespace trimwerk::ui::qt
