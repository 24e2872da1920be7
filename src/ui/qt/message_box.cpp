/*
 * Turns the program's UTF-16 texts into Qt message boxes. messageBoxText rewrites the line breaks,
 * and showMessageBox and askQuestionBox pass every caption and text through Qt's string
 * conversion, run an application-modal QMessageBox and return only once it has closed.
 */
#include "ui/qt/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace trimwerk::ui::qt {

QString messageBoxText(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  // Each "\r\n" pair becomes one "\n"; a lone "\r" stays as it is.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

void showMessageBox(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                    link::MessageIcon icon) {
  QMessageBox box(
      icon == link::MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
      QString::fromStdU16String(caption), messageBoxText(text), QMessageBox::Ok, owner);
  // Application-modal blocks every window of the program, not only `owner`, which may be null.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

int askQuestionBox(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                   const std::vector<std::u16string>& answers, int dismissAnswer) {
  QMessageBox box(QMessageBox::Question, QString::fromStdU16String(caption), messageBoxText(text),
                  QMessageBox::NoButton, owner);
  box.setWindowModality(Qt::ApplicationModal);
  std::vector<QAbstractButton*> buttons;
  // Every answer keeps the accept role, so that the buttons stand in the order given; the escape
  // button alone says which one Escape and the close button press.
  for (const std::u16string& answer : answers)
    buttons.push_back(box.addButton(QString::fromStdU16String(answer), QMessageBox::AcceptRole));
  // Without answers there is no button to make the default, so the box is never shown.
  if (buttons.empty())
    return -1;
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
  // With three answers and dismissAnswer 2, Escape presses the third button; 3 or -1 sets no
  // escape button at all.
  const bool dismissable = dismissAnswer >= 0 && dismissAnswer < static_cast<int>(buttons.size());
  if (dismissable)
    box.setEscapeButton(buttons[static_cast<std::size_t>(dismissAnswer)]);
  box.exec();
  // The clicked button is matched by pointer to find its index in the order given.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i])
      return static_cast<int>(i);
  }
  // No listed button was clicked: the dismiss answer if it is valid, else -1.
  return dismissable ? dismissAnswer : -1;
}

}  // namespace trimwerk::ui::qt
