/*
 * Builds a read-only two-column table of keys and what they do: first a row for each given action
 * that has a shortcut, then one row for each entry of kAreaKeys, with texts from the string table.
 * Shortcuts are shown in the platform's native key text and command names lose their '&' and
 * trailing dots. rows() reads the table back cell by cell, and the Close button rejects the
 * dialog.
 */
#include "ui/qt/keyboard_dialog.h"
#include "res/text_id.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

namespace trimwerk::ui::qt {
namespace {

// Starting size only: resize() sets it once and the user may still resize the dialog.
constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 480;

// The keys of the settings area, which no menu shows: keys text id, what they do.
struct AreaKeys {
  res::TextId keysId;
  res::TextId whatId;
};
constexpr AreaKeys kAreaKeys[] = {
    {res::TextId::TabShiftTab, res::TextId::NextPreviousSetting},  // Tab, Shift+Tab
    {res::TextId::EnterField, res::TextId::TakesValueMovesStore},  // Enter in a field
    {res::TextId::UpDownPoleCount,
     res::TextId::KeyStepsPoleCount},  // Up and Down in the pole count
    {res::TextId::ArrowKeysTiming,
     res::TextId::AutoTimingFixTiming},  // arrow keys in the timing group
    {res::TextId::EscapeQuestionDialog,
     res::TextId::ClosesWithoutChangingAnything},  // Escape in a question
};

// "&Open settings..." as a list reads it: "Open settings".
QString plainCommand(QString text) {
  text.remove(QLatin1Char('&'));
  // Every trailing dot goes, not just one, so a three-dot ellipsis is removed entirely.
  while (text.endsWith(QLatin1Char('.')))
    text.chop(1);
  return text;
}

}  // namespace

KeyboardDialog::KeyboardDialog(const QList<QAction*>& commands, const res::StringTable& strings,
                               QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this)) {
  const auto text = [&strings](res::TextId id) {
    return QString::fromStdU16String(strings.load(id));
  };
  setWindowTitle(text(res::TextId::KeyboardDialogTitle));
  resize(kDialogWidth, kDialogHeight);
  QList<QPair<QString, QString>> rows;
  for (const QAction* command : commands) {
    // Null entries and actions without a shortcut, separators among them, give no row.
    if (!command || command->shortcut().isEmpty())
      continue;
    rows.append(
        {command->shortcut().toString(QKeySequence::NativeText), plainCommand(command->text())});
  }
  // The settings-area keys always come after the menu commands, in the order of kAreaKeys.
  for (const AreaKeys& keys : kAreaKeys)
    rows.append({text(keys.keysId), text(keys.whatId)});

  table_->setColumnCount(2);
  // The rows must exist before setItem can fill them below.
  table_->setRowCount(static_cast<int>(rows.size()));
  table_->setHorizontalHeaderLabels({text(res::TextId::Keys), text(res::TextId::Command)});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The keys column fits its longest text and the command column takes the remaining width.
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < rows.size(); ++row) {
    table_->setItem(row, 0, new QTableWidgetItem(rows[row].first));
    table_->setItem(row, 1, new QTableWidgetItem(rows[row].second));
  }
  table_->setAccessibleName(text(res::TextId::KeyboardDialogTitle));

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(text(res::TextId::Close), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(buttons);
}

QList<QPair<QString, QString>> KeyboardDialog::rows() const {
  QList<QPair<QString, QString>> shown;
  // Every cell was filled in the constructor, so item() has an item for each row and both columns.
  for (int row = 0; row < table_->rowCount(); ++row)
    shown.append({table_->item(row, 0)->text(), table_->item(row, 1)->text()});
  return shown;
}

}  // namespace trimwerk::ui::qt
