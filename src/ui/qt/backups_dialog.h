// The backups of the connected ESC type, newest first (in the order they were saved), with the time
// each was saved and the settings it holds otherwise than the connected ESC, so that the backups of
// several ESCs of one type can be told apart. "Restore" picks one for the window (the user then
// stores it); "Open folder" shows the folder in the desktop's file manager.
#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "res/string_table.h"
#include "settings/backup_folder.h"

class QPushButton;
class QTableWidget;

namespace trimwerk::ui::qt {

// What the backups are compared with: the connected ESC's settings (`esc`), or the window's where
// the ESC's are not known.
struct BackupComparison {
  params::EscParameterBlock block;
  bool esc = true;
};

class BackupsDialog : public QDialog {
  Q_OBJECT

 public:
  // Without `comparedWith` the differences column shows "-".
  BackupsDialog(std::vector<settings::BackupEntry> backups,
                const std::optional<BackupComparison>& comparedWith, params::EscType type,
                const std::filesystem::path& folder, const res::StringTable& strings,
                QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  QPushButton* restoreButton() const { return restore_; }
  QPushButton* openFolderButton() const { return openFolder_; }

  // The backup "Restore" was pressed for; nullopt when the dialog was closed without.
  const std::optional<settings::BackupEntry>& chosen() const { return chosen_; }

 private:
  std::vector<settings::BackupEntry> backups_;
  std::filesystem::path folder_;
  QTableWidget* table_;
  QPushButton* restore_;
  QPushButton* openFolder_;
  std::optional<settings::BackupEntry> chosen_;
};

// The number of settings (and other words) in which `a` and `b` differ, the checksum left out.
int countDifferences(const params::EscParameterBlock& a, const params::EscParameterBlock& b,
                     params::EscType type);

}  // namespace trimwerk::ui::qt
