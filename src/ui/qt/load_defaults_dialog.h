// The modal "Load Model Defaults" dialog: four model-type radio buttons, OK (disabled until a
// model type is picked, then enabled for good) and Cancel.
#pragma once

#include <QDialog>
#include <QHash>

#include "res/string_table.h"

class QPushButton;
class QRadioButton;

namespace trimwerk::ui::qt {

class LoadDefaultsDialog : public QDialog {
  Q_OBJECT

 public:
  LoadDefaultsDialog(res::Language language, QWidget* owner);

  // The item with this id (40002 ... 40007, 1 OK, 2 Cancel); null for any other id.
  QWidget* item(int id) const { return items_.value(id); }

  // The model type 1..4 of the first checked radio button, or 0 when none is checked.
  int chosenModelType() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onOk();
  QHash<int, QWidget*> items_;
};

// Runs the dialog modally over `owner`: 1 Sail plane, 2 Sports plane, 3 Helicopter, 4 RC Car, or 0
// when it was cancelled (Cancel, Esc or the close box).
int runLoadDefaultsDialog(res::Language language, QWidget* owner);

}  // namespace trimwerk::ui::qt
