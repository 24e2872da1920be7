// The link's and the window's message boxes, shown with Qt: modal, an OK button, the caption and
// icon as given. The system's texts separate lines with "\r\n"; Qt wants "\n".
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "link/window_port.h"

class QWidget;

namespace trimwerk::ui::qt {

QString messageBoxText(const std::u16string& text);

// Shows the box and returns once the user has closed it. `owner` may be null (a box of its own).
void showMessageBox(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                    link::MessageIcon icon);

// A modal question with one button per answer, the first the default. Returns the index of the
// answer chosen; Escape and the close button choose `dismissAnswer` (the answer that changes
// nothing), and so does a box whose loop ends without an answer (the program quits). -1 when there
// is no answer to give.
int askQuestionBox(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                   const std::vector<std::u16string>& answers, int dismissAnswer);

}  // namespace trimwerk::ui::qt
