/*
 * Arrow buttons that step a number shown in a buddy line edit. A press steps once and starts a
 * timer that repeats the step, first after 400 ms and then every 120 ms. The repeat stops on
 * release, on disabling, or when the button is no longer held or a modal widget is open. Each step
 * first takes a typed value from the buddy if it is a decimal within range. It then writes the
 * clamped result back and emits stepped with the control's id.
 */
#include "ui/qt/up_down_control.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace trimwerk::ui::qt {
namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 120;

// The buddy's text as a whole decimal number (digits only), if it is one.
std::optional<int> decimalIn(const QString& text) {
  const QString trimmed = text.trimmed();
  // At most nine digits, so the value stays below 10^9 and cannot overflow an int.
  if (trimmed.isEmpty() || trimmed.size() > 9)
    return std::nullopt;
  int value = 0;
  for (QChar c : trimmed) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

UpDownControl::UpDownControl(int controlId, QWidget* parent)
    : QWidget(parent), controlId_(controlId), repeat_(new QTimer(this)) {
  // Without focus, clicking the arrows leaves the keyboard focus in the buddy.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  connect(repeat_, &QTimer::timeout, this, &UpDownControl::repeatStep);
}

void UpDownControl::setBuddy(QLineEdit* buddy) {
  buddy_ = buddy;
}

void UpDownControl::setRange(int lower, int upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
  // Swapped bounds are accepted: setRange(10, 0) gives the range 0..10.
  position_ = std::clamp(position_, lower_, upper_);
}

void UpDownControl::setPosition(int position) {
  position_ = std::clamp(position, lower_, upper_);
  if (buddy_)
    buddy_->setText(QString::number(position_));
}

void UpDownControl::setStep(int step) {
  step_ = std::max(1, step);
}

void UpDownControl::step(int direction) {
  if (!isEnabled())
    return;
  if (buddy_) {
    const auto shown = decimalIn(buddy_->text());
    // Typed text that is not a number, or lies out of range, is ignored; the step starts from the
    // last position.
    if (shown && *shown >= lower_ && *shown <= upper_)
      position_ = *shown;
  }
  // With a range of 0..100, a step of 5 and position 98, up gives 100; a further up leaves 100 and
  // writes nothing.
  const int next = std::clamp(position_ + (direction > 0 ? step_ : -step_), lower_, upper_);
  if (next != position_) {
    position_ = next;
    if (buddy_)
      buddy_->setText(QString::number(position_));
  }
  // stepped is emitted even when the clamp left the position unchanged.
  emit stepped(controlId_);
}

void UpDownControl::repeatStep() {
  // A message box opened by a step takes the mouse release with it: repeat only while the button
  // is really held and nothing modal stands over the window.
  if (pressedDirection_ == 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton) ||
      QApplication::activeModalWidget()) {
    stopRepeating();
    return;
  }
  // After the first, slower delay the timer switches to the faster repeat.
  repeat_->setInterval(kRepeatMs);
  step(pressedDirection_);
}

void UpDownControl::stopRepeating() {
  pressedDirection_ = 0;
  repeat_->stop();
  update();
}

void UpDownControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  // The upper half steps up and the lower half steps down.
  pressedDirection_ = event->position().y() < height() / 2.0 ? 1 : -1;
  update();
  repeat_->start(kFirstRepeatMs);
  step(pressedDirection_);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent*) {
  stopRepeating();
}

void UpDownControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled())
    stopRepeating();
  QWidget::changeEvent(event);
}

void UpDownControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor frame(200, 200, 200, isEnabled() ? 200 : 80);
  const QColor arrow = isEnabled() ? QColor(235, 235, 235) : QColor(120, 120, 120);
  const int half = height() / 2;
  const QRect upper(0, 0, width() - 1, half - 1);
  const QRect lower(0, half, width() - 1, height() - half - 1);
  for (const auto& [rect, direction] : {std::pair{upper, 1}, std::pair{lower, -1}}) {
    painter.fillRect(rect, pressedDirection_ == direction ? QColor(255, 255, 255, 60)
                                                          : QColor(255, 255, 255, 18));
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    const QPointF c = QRectF(rect).center();
    // A negative h for the lower half flips the triangle: the tip lies above its base for up and
    // below it for down.
    const qreal w = 4.0, h = 2.5 * direction;
    const QPointF tip(c.x(), c.y() - h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    painter.drawPolygon(
        QPolygonF({QPointF(c.x() - w, c.y() + h), QPointF(c.x() + w, c.y() + h), tip}));
  }
}

}  // namespace trimwerk::ui::qt
