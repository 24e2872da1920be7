/*
 * An undo command that holds two snapshots and a restore callback. Undo restores the earlier
 * snapshot; redo restores the later one on every call except the first, which QUndoStack makes on
 * push.
 */
#include "ui/qt/block_step.h"

#include <utility>

namespace trimwerk::ui::qt {

BlockStep::BlockStep(ui::WindowSettings before, ui::WindowSettings after, Restore restore,
                     const QString& text)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      restore_(std::move(restore)) {}

void BlockStep::undo() {
  restore_(before_);
}

void BlockStep::redo() {
  if (pushed_)
    restore_(after_);
  pushed_ = true;
}

}  // namespace trimwerk::ui::qt
