// The differences of two blocks as a table: the setting in the user's language, one side, the
// other side. The words the window does not show (and the checksum) come last and stay hidden
// until "show all" is ticked.
#pragma once

#include <QDialog>
#include <vector>

#include "res/string_table.h"
#include "settings/block_differences.h"

class QCheckBox;
class QTableWidget;

namespace trimwerk::ui::qt {

class DifferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // `differences` as blockDifferences gives them, `before` side first; the column titles name
  // the two sides ("File", "Window").
  DifferencesDialog(const std::vector<settings::Difference>& differences,
                    const QString& beforeTitle, const QString& afterTitle,
                    const res::StringTable& strings, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  QCheckBox* showAllToggle() const { return showAll_; }

  // The rows shown now (hidden rows left out).
  int visibleRowCount() const;

 private:
  void showHiddenRows(bool show);

  QTableWidget* table_;
  QCheckBox* showAll_;
  std::vector<int> collapsedRows_;
};

}  // namespace trimwerk::ui::qt
