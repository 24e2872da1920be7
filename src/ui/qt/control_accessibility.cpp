/*
 * Walks the shared list of named controls and skips any id that has no widget. Each one gets its
 * accessible name and its label buddy once. Its accessible description is refreshed for the
 * current block and ESC type. Each firmware value label is then named from its own current text
 * and its name label's current text.
 */
#include "ui/qt/control_accessibility.h"

#include <QLabel>

#include "ui/control_names.h"
#include "ui/setting_hints.h"

namespace trimwerk::ui::qt {

void nameControls(const QHash<int, QWidget*>& controls, const res::StringTable& strings) {
  for (int id : ui::namedControls()) {
    QWidget* control = controls.value(id);
    if (!control)
      continue;
    control->setAccessibleName(QString::fromStdU16String(ui::accessibleName(id, strings)));
    // Only controls with a label id get a buddy, and only when that id's widget is a QLabel, so
    // the label's shortcut moves focus to this control.
    if (const std::optional<int> labelId = ui::labelOfControl(id)) {
      if (auto* label = qobject_cast<QLabel*>(controls.value(*labelId)))
        label->setBuddy(control);
    }
  }
}

void describeControls(const QHash<int, QWidget*>& controls, const params::EscParameterBlock& block,
                      params::EscType type, const res::StringTable& strings) {
  for (int id : ui::namedControls()) {
    QWidget* control = controls.value(id);
    if (!control)
      continue;
    const QString description =
        QString::fromStdU16String(ui::controlDescription(id, block, type, strings));
    // Setting the same text again would tell assistive technology of a change that is none.
    if (control->accessibleDescription() != description)
      control->setAccessibleDescription(description);
  }
}

void nameFirmwareValues(const QHash<int, QWidget*>& controls, const res::StringTable& strings) {
  for (const ui::FirmwareValue& value : ui::firmwareValues()) {
    auto* valueLabel = qobject_cast<QLabel*>(controls.value(value.valueId));
    auto* nameLabel = qobject_cast<QLabel*>(controls.value(value.nameId));
    // Both widgets must exist and be QLabels; a pair missing either one is left unnamed.
    if (!valueLabel || !nameLabel)
      continue;
    const QString name = QString::fromStdU16String(ui::firmwareValueName(
        nameLabel->text().toStdU16String(), valueLabel->text().toStdU16String(), strings));
    // Compared first for the same reason as the descriptions above.
    if (valueLabel->accessibleName() != name)
      valueLabel->setAccessibleName(name);
  }
}

}  // namespace trimwerk::ui::qt
