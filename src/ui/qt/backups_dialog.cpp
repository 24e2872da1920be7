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
#include "settings/block_differences.h"

namespace trimwerk::ui::qt {
namespace {

constexpr std::uint16_t kTitleId = 22060;
constexpr std::uint16_t kSavedColumnId = 22061;
constexpr std::uint16_t kDifferencesColumnId = 22062;
constexpr std::uint16_t kFileColumnId = 22063;
constexpr std::uint16_t kRestoreId = 22064;
constexpr std::uint16_t kOpenFolderId = 22065;
constexpr std::uint16_t kHeadingId = 22066;
constexpr std::uint16_t kCloseId = 22058;
constexpr QSize kDialogSize{620, 380};

QString qtText(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// "2026-12-12T20:30:15Z" as "2026-12-12 20:30:15 UTC".
QString savedText(const std::string& savedAt) {
  QString text = QString::fromStdString(savedAt);
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) {
    text.chop(1);
    text += QStringLiteral(" UTC");
  }
  return text;
}

}  // namespace

int countDifferences(const params::EscParameterBlock& a, const params::EscParameterBlock& b,
                     params::EscType type) {
  const auto differences =
      settings::blockDifferences(a, b, type, [](std::uint16_t) { return std::u16string(); });
  int count = 0;
  for (const settings::Difference& difference : differences)
    count += difference.group == settings::DifferenceGroup::Checksum ? 0 : 1;
  return count;
}

BackupsDialog::BackupsDialog(std::vector<settings::BackupEntry> backups,
                             const params::EscParameterBlock& window, params::EscType type,
                             const std::filesystem::path& folder, const res::StringTable& strings,
                             QWidget* parent)
    : QDialog(parent),
      backups_(std::move(backups)),
      folder_(folder),
      table_(new QTableWidget(static_cast<int>(backups_.size()), 3, this)),
      restore_(new QPushButton(qtText(strings.load(kRestoreId)), this)),
      openFolder_(new QPushButton(qtText(strings.load(kOpenFolderId)), this)) {
  setWindowTitle(qtText(strings.load(kTitleId)));
  resize(kDialogSize);
  const std::string family(settings::familyName(type.family));
  const std::u16string escName = link::utf16FromUtf8(family + " " + std::to_string(type.size));
  const std::u16string folderName = link::utf16FromUtf8(folder_.string());
  auto* heading = new QLabel(
      qtText(link::formatText(strings.load(kHeadingId),
                              {std::u16string_view(escName), std::u16string_view(folderName)})),
      this);
  heading->setWordWrap(true);

  table_->setHorizontalHeaderLabels({qtText(strings.load(kSavedColumnId)),
                                     qtText(strings.load(kDifferencesColumnId)),
                                     qtText(strings.load(kFileColumnId))});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < static_cast<int>(backups_.size()); ++row) {
    const settings::BackupEntry& entry = backups_[static_cast<std::size_t>(row)];
    table_->setItem(row, 0, new QTableWidgetItem(savedText(entry.file.savedAt)));
    table_->setItem(
        row, 1,
        new QTableWidgetItem(QString::number(countDifferences(entry.file.block, window, type))));
    table_->setItem(row, 2,
                    new QTableWidgetItem(QString::fromStdString(entry.path.filename().string())));
  }
  table_->resizeColumnsToContents();
  if (!backups_.empty())
    table_->selectRow(0);
  restore_->setEnabled(!backups_.empty());

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(restore_, QDialogButtonBox::ActionRole);
  buttons->addButton(openFolder_, QDialogButtonBox::ActionRole);
  buttons->addButton(qtText(strings.load(kCloseId)), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(restore_, &QPushButton::clicked, this, [this] {
    const int row = table_->currentRow();
    if (row < 0 || row >= static_cast<int>(backups_.size()))
      return;
    chosen_ = backups_[static_cast<std::size_t>(row)];
    accept();
  });
  connect(openFolder_, &QPushButton::clicked, this, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder_.string())));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(table_);
  layout->addWidget(buttons);
}

}  // namespace trimwerk::ui::qt
