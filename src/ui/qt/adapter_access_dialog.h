// How the user gets access to the adapter on Linux: the udev rule, with the commands that install
// it in a box of their own and a button that copies them.
#pragma once

#include <QDialog>

#include "res/string_table.h"

class QPlainTextEdit;
class QPushButton;

namespace trimwerk::ui::qt {

// The commands that install the rule, run from the root of a clone.
inline constexpr char kUdevRuleCommands[] =
    "sudo cp udev/70-trimwerk-adapter.rules /etc/udev/rules.d/\n"
    "sudo udevadm control --reload";

class AdapterAccessDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AdapterAccessDialog(const res::StringTable& strings, QWidget* parent = nullptr);

  QPlainTextEdit* commands() const { return commands_; }
  QPushButton* copyButton() const { return copy_; }

 private:
  QPlainTextEdit* commands_;
  QPushButton* copy_;
};

}  // namespace trimwerk::ui::qt
