/*
 * Turns each row of the layout table into a Qt widget, places it, tags it with its id and collects
 * it by id. Rows are walked in table order, so that order fixes both the Tab chain and which radio
 * buttons share an exclusive QButtonGroup. Once every row exists, the pole-count up-down is fitted
 * to its buddy field. controlIdOf reads the stored id back, which lets handlers map a widget to
 * its row.
 */
#include "ui/qt/control_factory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/control_layout.h"
#include "ui/qt/field_edit.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/up_down_control.h"

namespace trimwerk::ui::qt {
namespace {

using ui::ControlKind;
using ui::ControlRow;

// A closed drop-down list is as high as an edit field; the layout's height includes the list.
constexpr int kClosedListHeight = 25;

// Returns null for a kind the switch does not cover; buildControls then skips that row entirely:
// no map entry, no tab stop.
QWidget* makeControl(const ControlRow& row, QWidget* window, const res::StringTable& strings) {
  const QString text = qtText(ui::resolveText(row.text, strings));
  switch (row.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(text, window);
    case ControlKind::Label:
    case ControlKind::HiddenLabel:
    case ControlKind::ValueLabel: {
      auto* label = new QLabel(text, window);
      label->setAlignment((ui::isRightAligned(row.kind) ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignTop);
      label->setWordWrap(!ui::isRightAligned(row.kind));
      return label;
    }
    case ControlKind::DigitEdit:
    case ControlKind::TextEdit: {
      auto* edit = new FieldEdit(row.id, ui::acceptsOnlyDigits(row.kind), window);
      edit->setText(text);
      return edit;
    }
    case ControlKind::CheckBox:
    case ControlKind::HiddenCheckBox:
      return new QCheckBox(text, window);
    case ControlKind::FirstRadio:
    case ControlKind::Radio:
      return new QRadioButton(text, window);
    case ControlKind::PushButton:
      return new QPushButton(text, window);
    case ControlKind::DropDownList:
    case ControlKind::DropDownListWithStrings: {
      auto* list = new QComboBox(window);
      for (const ui::InitialText& item : ui::comboItems(row.id))
        list->addItem(qtText(ui::resolveText(item, strings)));
      // Index -1 leaves the list showing no choice until values are filled in.
      list->setCurrentIndex(-1);
      return list;
    }
    case ControlKind::UpDown:
      return new UpDownControl(row.id, window);
  }
  return nullptr;
}

void placeControl(QWidget* control, const ControlRow& row) {
  const bool list =
      row.kind == ControlKind::DropDownList || row.kind == ControlKind::DropDownListWithStrings;
  // Lists get the closed height; every other kind takes the row's height as given.
  control->setGeometry(row.x, row.y, row.width, list ? kClosedListHeight : row.height);
  if (!ui::isTabStop(row.kind))
    control->setFocusPolicy(Qt::NoFocus);
  if (!ui::isVisibleKind(row.kind))
    control->hide();
}

void attachUpDown(const QHash<int, QWidget*>& controls) {
  const ui::UpDownSetup& setup = ui::kPoleCountUpDown;
  auto* upDown = qobject_cast<UpDownControl*>(controls.value(setup.upDownId));
  auto* buddy = qobject_cast<QLineEdit*>(controls.value(setup.buddyId));
  if (!upDown || !buddy)
    return;
  // Aligned to the buddy's right edge, which it takes from the buddy's width.
  const QRect field = buddy->geometry();
  // For example, with a field at x 100 and 60 wide and an up-down 20 wide, field.right() is 159,
  // so the up-down sits at x 140 and the field shrinks to 40 wide.
  upDown->setGeometry(field.right() + 1 - upDown->width(), field.y(), upDown->width(),
                      field.height());
  buddy->resize(field.width() - upDown->width(), field.height());
  upDown->setBuddy(buddy);
  const ui::UpDownRange range = ui::poleCountUpDownRange();
  upDown->setRange(range.lower, range.upper);
  upDown->setPosition(range.position);
  upDown->setStep(range.increment);
}

}  // namespace

QHash<int, QWidget*> buildControls(QWidget* window, const res::StringTable& strings) {
  QHash<int, QWidget*> controls;
  QButtonGroup* radios = nullptr;
  QWidget* previousTabStop = nullptr;
  for (const ControlRow& row : ui::controlLayout()) {
    QWidget* control = makeControl(row, window, strings);
    if (!control)
      continue;
    control->setObjectName(QStringLiteral("control-%1").arg(row.id));
    control->setProperty(kControlIdProperty, row.id);
    placeControl(control, row);
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
      // A new group starts at a row that starts one, or at the very first radio; every later radio
      // joins the current group until the next starting row. Each group is owned by window.
      if (ui::startsGroup(row.kind) || !radios) {
        radios = new QButtonGroup(window);
        radios->setExclusive(true);
      }
      radios->addButton(radio, row.id);
    }
    // Each tab stop is chained after the previous one, so Tab follows the table's row order; rows
    // that are not tab stops stay out of the chain.
    if (ui::isTabStop(row.kind)) {
      if (previousTabStop)
        QWidget::setTabOrder(previousTabStop, control);
      previousTabStop = control;
    }
    // A duplicate id would replace the earlier widget in the map, while that widget stays a child
    // of window.
    controls.insert(row.id, control);
  }
  // Runs after the loop so the up-down and its buddy may appear in either order in the table; if
  // either is missing, nothing is attached.
  attachUpDown(controls);
  return controls;
}

int controlIdOf(const QObject* widget) {
  if (!widget)
    return -1;
  const QVariant id = widget->property(kControlIdProperty);
  // A widget never given the property yields -1, as a null widget does.
  return id.isValid() ? id.toInt() : -1;
}

}  // namespace trimwerk::ui::qt
