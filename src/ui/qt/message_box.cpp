#include "ui/qt/message_box.h"

#include <QMessageBox>

namespace trimwerk::qt {

QString messageBoxText(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

void showMessageBox(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                    MessageIcon icon) {
  QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                  QString::fromStdU16String(caption), messageBoxText(text), QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace trimwerk::qt
