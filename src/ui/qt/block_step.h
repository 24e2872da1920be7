// One step of the window's undo history: the window's settings before and after one edit (a field
// left, a choice, a check box, a radio button, a pole-count step, defaults, a file taken in).
// Undoing and redoing put them back through `restore`, which shows them; nothing goes to the ESC.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "ui/window_settings.h"

namespace trimwerk::ui::qt {

class BlockStep : public QUndoCommand {
 public:
  using Restore = std::function<void(const ui::WindowSettings&)>;

  BlockStep(ui::WindowSettings before, ui::WindowSettings after, Restore restore,
            const QString& text);

  void undo() override;
  // The first redo is the push: the edit has been made already.
  void redo() override;

 private:
  ui::WindowSettings before_;
  ui::WindowSettings after_;
  Restore restore_;
  bool pushed_ = false;
};

}  // namespace trimwerk::ui::qt
