/*
 * Builds a help dialog from the platform's adapter access description: an intro paragraph,
 * optionally a read-only monospace box with the commands plus a button that copies them, an
 * optional closing paragraph, and a Close button that rejects. The command widgets are created
 * only when the description has commands, so commands() and copyButton() stay null otherwise.
 */
#include "ui/qt/adapter_access_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "hid/adapter_access.h"
#include "res/text_id.h"

namespace trimwerk::ui::qt {
namespace {

constexpr int kDialogWidth = 640;
constexpr int kCommandLines = 2;
constexpr int kCommandPadding = 12;  // room around the lines inside the box

QLabel* paragraph(const std::u16string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdU16String(text), parent);
  label->setWordWrap(true);
  // The text can be selected with the mouse for copying.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

AdapterAccessDialog::AdapterAccessDialog(const res::StringTable& strings, QWidget* parent)
    : QDialog(parent) {
  const hid::AdapterAccessHelp& help = hid::adapterAccessHelp();
  setWindowTitle(QString::fromStdU16String(strings.load(res::TextId::AdapterAccessTitle)));
  setMinimumWidth(kDialogWidth);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(paragraph(strings.load(help.introText), this));
  auto* buttons = new QDialogButtonBox(this);
  if (!help.commands.empty()) {
    // The commands are read as UTF-8 bytes of exactly the given length.
    const QString commands = QString::fromUtf8(help.commands.data(),
                                               static_cast<qsizetype>(help.commands.size()));
    commands_ = new QPlainTextEdit(commands, this);
    commands_->setReadOnly(true);
    commands_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    commands_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box is sized for kCommandLines lines plus the frame at top and bottom and the padding,
    // which is why the vertical scroll bar is off. Since wrapping is off, long lines scroll
    // sideways instead.
    commands_->setFixedHeight(commands_->fontMetrics().lineSpacing() * kCommandLines +
                              2 * commands_->frameWidth() + kCommandPadding);
    commands_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commands_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(commands_);
    copy_ =
        new QPushButton(QString::fromStdU16String(strings.load(res::TextId::CopyCommands)), this);
    // The clipboard gets the captured text, not the box's contents, and only when Qt returns a
    // clipboard.
    connect(copy_, &QPushButton::clicked, this, [commands] {
      if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(commands);
    });
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
  }
  // A default-constructed TextId means there is no closing paragraph.
  if (help.afterText != res::TextId{})
    layout->addWidget(paragraph(strings.load(help.afterText), this));
  buttons->addButton(QString::fromStdU16String(strings.load(res::TextId::Close)),
                     QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace trimwerk::ui::qt
