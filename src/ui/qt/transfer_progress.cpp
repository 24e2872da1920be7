/*
 * Shows a bar that repaints at once on each step and holds one wait cursor for as long as a
 * transfer runs.
 */
#include "ui/qt/transfer_progress.h"

#include <QApplication>
#include <QPainter>

namespace trimwerk::ui::qt {

TransferProgress::TransferProgress(QWidget* parent) : QWidget(parent) {
  // Clicks pass through the bar to the widgets beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TransferProgress::setProgress(int done, int total) {
  // done is clamped into 0..total and total to no less than 0.
  done_ = std::max(0, std::min(done, total));
  total_ = std::max(0, total);
  const bool running = total_ > 0 && done_ < total_;
  // waitCursor_ makes sure exactly one override is pushed, so every set is paired with one
  // restore.
  if (running && !waitCursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  } else if (!running && waitCursor_) {
    QApplication::restoreOverrideCursor();
    waitCursor_ = false;
  }
  setVisible(running);
  if (running) {
    raise();
    repaint();
  }
}

void TransferProgress::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), QColor(20, 24, 28, 200));
  if (total_ > 0) {
    QRect filled = rect().adjusted(1, 1, -1, -1);
    // An inner width of 98 with 3 of 10 done fills 29 pixels.
    filled.setWidth(filled.width() * done_ / total_);
    painter.fillRect(filled, QColor(90, 170, 230));
  }
  painter.setPen(QColor(150, 150, 150));
  painter.drawRect(frame);
}

}  // namespace trimwerk::ui::qt
