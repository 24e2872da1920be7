/*
 * Shows one table row per backup: when it was saved, how it differs from a compared block, and its
 * file name with the full path as tool tip. Restore copies the selected row's entry into chosen_
 * and accepts; Open folder asks the desktop to open the folder; Close rejects. countDifferences
 * uses the same difference routine to count changed words, leaving out the checksum.
 */
#include "ui/qt/backups_dialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "link/message_text.h"
#include "res/text_id.h"
#include "settings/block_differences.h"
#include "ui/qt/qt_text.h"

namespace trimwerk::ui::qt {
namespace {

constexpr QSize kDialogSize{620, 380};

QString savedText(const std::string& savedAt) {
  return QString::fromStdString(settings::savedAtForPeople(savedAt));
}

// "BEC voltage 6000mV, Gear ratio 3.50:1": the backup's values where they differ; its tool tip
// has one line each with both values.
QTableWidgetItem* differencesItem(const std::vector<settings::Difference>& differences,
                                  const res::StringTable& strings) {
  // An empty list shows the string table's no-differences mark instead of an empty cell.
  if (differences.empty())
    return new QTableWidgetItem(qtText(strings.load(res::TextId::NoDifferencesMark)));
  QStringList shown;
  QStringList lines;
  for (const settings::Difference& difference : differences) {
    shown << qtText(difference.label + u" " + difference.after);
    // The tool tip line reads "label: before → after", with U+2192 as the arrow.
    lines << qtText(difference.label + u": " + difference.before + u" \u2192 " + difference.after);
  }
  auto* item = new QTableWidgetItem(shown.join(QStringLiteral(", ")));
  item->setToolTip(lines.join(QLatin1Char('\n')));
  return item;
}

}  // namespace

int countDifferences(const params::EscParameterBlock& a, const params::EscParameterBlock& b,
                     params::EscType type) {
  // Counting needs no labels, so the lookup returns empty strings.
  const auto differences =
      settings::blockDifferences(a, b, type, [](res::TextId) { return std::u16string(); });
  int count = 0;
  for (const settings::Difference& difference : differences)
    count += difference.group == settings::DifferenceGroup::Checksum ? 0 : 1;
  return count;
}

BackupsDialog::BackupsDialog(std::vector<settings::BackupEntry> backups,
                             const std::optional<BackupComparison>& comparedWith,
                             params::EscType type, const std::filesystem::path& folder,
                             const res::StringTable& strings, QWidget* parent)
    : QDialog(parent),
      backups_(std::move(backups)),
      folder_(folder),
      table_(new QTableWidget(static_cast<int>(backups_.size()), 3, this)),
      restore_(new QPushButton(qtText(strings.load(res::TextId::Restore)), this)),
      openFolder_(new QPushButton(qtText(strings.load(res::TextId::OpenFolder)), this)) {
  setWindowTitle(qtText(strings.load(res::TextId::BackupsTitle)));
  resize(kDialogSize);
  const std::string family(params::familyName(type.family));
  const std::u16string escName = link::utf16FromUtf8(family + " " + std::to_string(type.size));
  const std::u16string folderName = link::utf16FromUtf8(folder_.string());
  auto* heading = new QLabel(
      qtText(link::formatText(strings.load(res::TextId::BackupsHeading),
                              {std::u16string_view(escName), std::u16string_view(folderName)})),
      this);
  heading->setWordWrap(true);

  // The column heading names the window only when a comparison is given and it is not the ESC's.
  // Without a comparison the ESC heading is used and the cells show "-".
  const bool withWindow = comparedWith && !comparedWith->esc;
  table_->setHorizontalHeaderLabels(
      {qtText(strings.load(res::TextId::BackupsSavedColumn)),
       qtText(strings.load(withWindow ? res::TextId::WindowDifferencesColumn
                                      : res::TextId::EscDifferencesColumn)),
       qtText(strings.load(res::TextId::BackupsFileColumn))});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < static_cast<int>(backups_.size()); ++row) {
    const settings::BackupEntry& entry = backups_[static_cast<std::size_t>(row)];
    table_->setItem(row, 0, new QTableWidgetItem(savedText(entry.file.savedAt)));
    // The compared block comes first and the backup's block second, so "before" is the compared
    // value and "after" is the backup's.
    if (comparedWith) {
      table_->setItem(row, 1,
                      differencesItem(settings::valueDifferences(
                                          comparedWith->block, entry.file.block, type,
                                          [&strings](res::TextId id) { return strings.load(id); }),
                                      strings));
    } else {
      table_->setItem(row, 1, new QTableWidgetItem(QStringLiteral("-")));
    }
    auto* name = new QTableWidgetItem(QString::fromStdString(entry.path.filename().string()));
    name->setToolTip(QString::fromStdString(entry.path.string()));
    table_->setItem(row, 2, name);
  }
  table_->resizeColumnsToContents();
  // The first row is preselected so that Restore works without a click; with no backups, Restore
  // stays disabled.
  if (!backups_.empty())
    table_->selectRow(0);
  restore_->setEnabled(!backups_.empty());

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(restore_, QDialogButtonBox::ActionRole);
  buttons->addButton(openFolder_, QDialogButtonBox::ActionRole);
  buttons->addButton(qtText(strings.load(res::TextId::Close)), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(restore_, &QPushButton::clicked, this, [this] {
    const int row = table_->currentRow();
    // This catches the case of no current row (-1) before backups_ is indexed.
    if (row < 0 || row >= static_cast<int>(backups_.size()))
      return;
    // The entry is copied into chosen_, which chosen() returns after the dialog closes.
    chosen_ = backups_[static_cast<std::size_t>(row)];
    accept();
  });
  connect(openFolder_, &QPushButton::clicked, this, [this] {
    // The folder is turned into a file URL for the desktop's handler.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder_.string())));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(table_);
  layout->addWidget(buttons);
}

}  // namespace trimwerk::ui::qt
