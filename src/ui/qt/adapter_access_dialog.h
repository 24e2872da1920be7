// How the user gets access to the adapter on this platform (hid/adapter_access.h): on Linux the
// udev rule, with the commands that install it in a box of their own and a button that copies
// them; where no commands are needed, the text alone.
#pragma once

#include <QDialog>

#include "res/string_table.h"

class QPlainTextEdit;
class QPushButton;

namespace trimwerk::ui::qt {

class AdapterAccessDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AdapterAccessDialog(const res::StringTable& strings, QWidget* parent = nullptr);

  // Null where the platform needs no commands.
  QPlainTextEdit* commands() const { return commands_; }
  QPushButton* copyButton() const { return copy_; }

 private:
  QPlainTextEdit* commands_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace trimwerk::ui::qt
