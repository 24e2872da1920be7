// Help > Keyboard: the keys of the menu commands, read from the commands themselves so that the
// list cannot differ from the menus, and the keys of the window's settings area. Escape, the close
// button and "Close" leave it.
#pragma once

#include <QDialog>
#include <QList>

#include "res/string_table.h"

class QAction;
class QTableWidget;

namespace trimwerk::ui::qt {

class KeyboardDialog : public QDialog {
  Q_OBJECT

 public:
  KeyboardDialog(const QList<QAction*>& commands, const res::StringTable& strings,
                 QWidget* parent = nullptr);

  // The rows shown: keys, then what they do.
  QList<QPair<QString, QString>> rows() const;

 private:
  QTableWidget* table_;
};

}  // namespace trimwerk::ui::qt
