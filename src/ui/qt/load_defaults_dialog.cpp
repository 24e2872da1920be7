/*
 * Builds the Load Model Defaults dialog from a layout table given in dialog units, turning each
 * entry's box into pixels with base units measured from the dialog font. Each widget is stored
 * under its item id in items_, and the focusable ones are chained into a tab order in table order.
 * chosenModelType maps the checked radio's id to a model type. onOk ends the dialog with that
 * number as its result, and runLoadDefaultsDialog passes it on when it is 1..4 and returns 0
 * otherwise.
 */
#include "ui/qt/load_defaults_dialog.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/load_defaults_dialog_layout.h"

namespace trimwerk::ui::qt {
namespace {

using ui::DialogItemKind;

// The dialog's base units: the average width of the alphabet's letters and the font's height, as
// dialog units are defined.
QSize dialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The alphabet's advance divided by 26 is the width of two letters, so adding 1 and halving
  // rounds the average letter width half up: an advance of 364 px gives 364/26 = 14, then (14+1)/2
  // = 7.
  const int averageWidth = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  return QSize(averageWidth, metrics.height());
}

QRect pixelRect(int x, int y, int w, int h, QSize base) {
  const ui::PixelRect r = ui::dialogUnitsToPixels(x, y, w, h, base.width(), base.height());
  return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace

LoadDefaultsDialog::LoadDefaultsDialog(res::Language language, QWidget* owner) : QDialog(owner) {
  QFont font = this->font();
  // The font is set before it is measured, because the base units, and so every size and position,
  // follow from it.
  font.setPointSize(ui::kDialogFontPoints);
  setFont(font);
  const QSize base = dialogBaseUnits(font);

  setWindowTitle(
      QString::fromStdU16String(std::u16string(ui::loadDefaultsDialogCaption(language))));
  // The dialog's pixel size comes from dialog units too, so it scales with the font just as its
  // items do.
  setFixedSize(pixelRect(0, 0, ui::kDialogWidthUnits, ui::kDialogHeightUnits, base).size());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* radios = new QButtonGroup(this);
  QPushButton* ok = nullptr;
  QWidget* previous = nullptr;
  for (const ui::DialogItem& entry : ui::loadDefaultsDialogItems()) {
    const QString text =
        QString::fromStdU16String(std::u16string(ui::dialogItemText(entry, language)));
    QWidget* widget = nullptr;
    switch (entry.kind) {
      case DialogItemKind::GroupBox:
        widget = new QGroupBox(text, this);
        break;
      case DialogItemKind::FirstRadio:
      case DialogItemKind::Radio: {
        auto* radio = new QRadioButton(text, this);
        // The shared button group makes the radios exclusive, and each radio's group id is its
        // item id.
        radios->addButton(radio, entry.id);
        widget = radio;
        break;
      }
      case DialogItemKind::Text: {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
      case DialogItemKind::PushButton:
      case DialogItemKind::DefaultPushButton: {
        auto* button = new QPushButton(text, this);
        if (entry.kind == DialogItemKind::DefaultPushButton) {
          button->setDefault(true);
          ok = button;
          // OK does not accept on its own: onOk decides whether the dialog closes.
          connect(button, &QPushButton::clicked, this, &LoadDefaultsDialog::onOk);
        } else {
          connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
        widget = button;
        break;
      }
    }
    widget->setObjectName(QStringLiteral("item-%1").arg(entry.id));
    widget->setGeometry(pixelRect(entry.x, entry.y, entry.width, entry.height, base));
    // Widgets that take no focus, such as labels, are left out of the tab chain.
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous)
        QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
    items_.insert(entry.id, widget);
  }

  // OK waits for a model type; once one is picked it stays enabled.
  if (ok) {
    ok->setEnabled(false);
    connect(radios, &QButtonGroup::idClicked, ok, [ok] { ok->setEnabled(true); });
  }
}

int LoadDefaultsDialog::chosenModelType() const {
  for (const ui::DialogItem& entry : ui::loadDefaultsDialogItems()) {
    // Ids that are not radios give null from qobject_cast and are skipped; a checked radio whose
    // id maps to no model type gives 0.
    auto* radio = qobject_cast<QRadioButton*>(items_.value(entry.id));
    if (radio && radio->isChecked())
      return ui::modelTypeForRadio(entry.id).value_or(0);
  }
  return 0;
}

void LoadDefaultsDialog::onOk() {
  const int modelType = chosenModelType();
  // The model type becomes the value that exec() returns.
  if (modelType != 0)
    done(modelType);  // with nothing picked the dialog stays open
}

void LoadDefaultsDialog::keyPressEvent(QKeyEvent* event) {
  // Enter is OK, also while OK is still disabled: then nothing happens.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is handled here rather than by the default button, so with no model type picked the
    // dialog stays open.
    onOk();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc rejects
}

int runLoadDefaultsDialog(res::Language language, QWidget* owner) {
  LoadDefaultsDialog dialog(language, owner);
  const int result = dialog.exec();
  // A rejected dialog returns 0 from exec(), and any result outside 1..4 also becomes 0.
  return result >= 1 && result <= 4 ? result : 0;
}

}  // namespace trimwerk::ui::qt
