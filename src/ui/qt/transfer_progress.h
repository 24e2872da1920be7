// A slim progress bar shown while a block read or write runs. A transfer blocks the event loop on
// purpose (no input or device event may interleave with the adapter commands), so the bar paints
// itself at once on every step instead of waiting for the loop.
#pragma once

#include <QWidget>

namespace trimwerk::ui::qt {

class TransferProgress : public QWidget {
  Q_OBJECT

 public:
  explicit TransferProgress(QWidget* parent);

  // `done` of `total` commands sent. Shows the bar (and a wait cursor) while 0 <= done < total;
  // hides it again once done reaches total.
  void setProgress(int done, int total);

  int done() const { return done_; }
  int total() const { return total_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int done_ = 0;
  int total_ = 0;
  bool waitCursor_ = false;
};

}  // namespace trimwerk::ui::qt
