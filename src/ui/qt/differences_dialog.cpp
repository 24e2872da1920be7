/*
 * Shows a read-only, three-column table of settings differences: the setting, then the before
 * value and the after value under titles the caller supplies. While the table is filled, rows of
 * the opaque and checksum groups are recorded and then hidden. The Show all check box, visible
 * only when such rows exist, shows or hides them. visibleRowCount counts the rows currently not
 * hidden.
 */
#include "ui/qt/differences_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "res/text_id.h"
#include "ui/qt/qt_text.h"

namespace trimwerk::ui::qt {
namespace {

constexpr QSize kDialogSize{560, 420};

// Words the window does not show, and the checksum that follows from every other byte.
bool collapsed(const settings::Difference& difference) {
  return difference.group == settings::DifferenceGroup::Opaque ||
         difference.group == settings::DifferenceGroup::Checksum;
}

}  // namespace

DifferencesDialog::DifferencesDialog(const std::vector<settings::Difference>& differences,
                                     const QString& beforeTitle, const QString& afterTitle,
                                     const res::StringTable& strings, QWidget* parent)
    : QDialog(parent),
      table_(new QTableWidget(static_cast<int>(differences.size()), 3, this)),
      showAll_(new QCheckBox(qtText(strings.load(res::TextId::ShowAll)), this)) {
  setWindowTitle(qtText(strings.load(res::TextId::DifferencesTitle)));
  resize(kDialogSize);
  table_->setHorizontalHeaderLabels(
      {qtText(strings.load(res::TextId::DifferencesSettingColumn)), beforeTitle, afterTitle});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
    const settings::Difference& difference = differences[static_cast<std::size_t>(row)];
    // A difference with no label falls back to its key, widened character by character into
    // UTF-16.
    const std::u16string label = difference.label.empty()
                                     ? std::u16string(difference.key.begin(), difference.key.end())
                                     : difference.label;
    table_->setItem(row, 0, new QTableWidgetItem(qtText(label)));
    table_->setItem(row, 1, new QTableWidgetItem(qtText(difference.before)));
    table_->setItem(row, 2, new QTableWidgetItem(qtText(difference.after)));
    if (collapsed(difference))
      collapsedRows_.push_back(row);
  }
  table_->resizeColumnsToContents();

  auto* layout = new QVBoxLayout(this);
  // With no differences, an explanatory label sits above the empty table.
  if (differences.empty())
    layout->addWidget(new QLabel(qtText(strings.load(res::TextId::NoDifferences)), this));
  layout->addWidget(table_);
  layout->addWidget(showAll_);
  showAll_->setVisible(!collapsedRows_.empty());
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(qtText(strings.load(res::TextId::Close)), QDialogButtonBox::RejectRole);
  // Close is the only button and has the reject role, so it ends the dialog as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(showAll_, &QCheckBox::toggled, this, &DifferencesDialog::showHiddenRows);
  // Called once directly because toggled does not fire for the initial unchecked state; without
  // this call the collapsed rows would start visible.
  showHiddenRows(false);
}

void DifferencesDialog::showHiddenRows(bool show) {
  for (int row : collapsedRows_)
    table_->setRowHidden(row, !show);
}

int DifferencesDialog::visibleRowCount() const {
  int count = 0;
  for (int row = 0; row < table_->rowCount(); ++row)
    count += table_->isRowHidden(row) ? 0 : 1;
  return count;
}

}  // namespace trimwerk::ui::qt
