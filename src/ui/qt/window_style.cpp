#include "ui/qt/window_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/qt/application_style.h"
#include "ui/qt/window_palette.h"

namespace trimwerk::ui::qt {
namespace {

// A field's frame is 1 pixel; its text keeps 2 pixels from the frame left and right.
constexpr int kFieldFrameWidth = 1;
constexpr int kFieldPadding = 2;
// A group box's frame starts this far below its top, so that the title sits on its top line,
// drawn this far from the left edge with this much free line either side of the text.
constexpr int kGroupFrameTop = 7;
constexpr int kGroupTitleLeft = 8;
constexpr int kGroupTitlePadding = 3;
constexpr int kGroupTitleTextMargin = 2;  // around the text itself, inside the padding
// Rounded by 3 pixels at the frame's outer edge, so by 2.5 along the middle of its line.
constexpr qreal kGroupCornerRadius = 2.5;

QColor fieldFrameColour(const QStyleOption& option) {
  if (!(option.state & QStyle::State_Enabled))
    return kFieldFrameDisabled;
  return (option.state & QStyle::State_HasFocus) ? kFieldFrameFocused : kFieldFrame;
}

// The 1-pixel frame along the inside of `rect`.
void drawFrame(QPainter* painter, const QRect& rect, const QColor& colour) {
  painter->fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
  painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
  painter->fillRect(rect.left(), rect.top() + 1, 1, rect.height() - 2, colour);
  painter->fillRect(rect.right(), rect.top() + 1, 1, rect.height() - 2, colour);
}

QRect groupTitleRect(const QStyleOptionGroupBox& box) {
  if (box.text.isEmpty())
    return {};
  const int textWidth = box.fontMetrics.horizontalAdvance(box.text);
  return QRect(box.rect.left() + kGroupTitleLeft, box.rect.top(),
               textWidth + 2 * (kGroupTitlePadding + kGroupTitleTextMargin),
               box.fontMetrics.height());
}

// A new style of the application's kind: a proxy owns its base, and the application owns its own.
QStyle* styleOfTheApplicationsKind() {
  if (QStyle* style = QStyleFactory::create(QApplication::style()->name()))
    return style;
  return QStyleFactory::create(QString::fromLatin1(kDefaultStyleName));
}

}  // namespace

WindowStyle::WindowStyle() : QProxyStyle(styleOfTheApplicationsKind()) {}

WindowStyle* WindowStyle::shared() {
  static QPointer<WindowStyle> style;
  if (!style) {
    style = new WindowStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  if (element == PE_PanelLineEdit || element == PE_FrameLineEdit) {
    drawFrame(painter, option->rect, fieldFrameColour(*option));  // no fill: the pattern shows
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || !box) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect title = groupTitleRect(*box);
  painter->save();
  if (!title.isEmpty())
    painter->setClipRegion(QRegion(box->rect) - QRegion(title));
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(QPen(kGroupFrame, 1.0));
  painter->setBrush(Qt::NoBrush);
  const QRectF frame = QRectF(box->rect.adjusted(0, kGroupFrameTop, 0, 0));
  painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), kGroupCornerRadius,
                           kGroupCornerRadius);
  painter->restore();
  if (!title.isEmpty()) {
    const int inset = kGroupTitlePadding + kGroupTitleTextMargin;
    drawItemText(painter, title.adjusted(inset, 0, -inset, 0),
                 Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
  }
}

QRect WindowStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
  if (element == SE_LineEditContents) {
    const int side = kFieldFrameWidth + kFieldPadding;
    return option->rect.adjusted(side, kFieldFrameWidth, -side, -kFieldFrameWidth);
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control == CC_GroupBox && box) {
    switch (subControl) {
      case SC_GroupBoxFrame:
        return box->rect.adjusted(0, kGroupFrameTop, 0, 0);
      case SC_GroupBoxLabel:
        return groupTitleRect(*box);
      case SC_GroupBoxContents:
        return box->rect.adjusted(1, kGroupFrameTop + 1, -1, -1);
      default:
        break;
    }
  }
  return QProxyStyle::subControlRect(control, option, subControl, widget);
}

}  // namespace trimwerk::ui::qt
