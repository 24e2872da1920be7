#include "ui/qt/application_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>

namespace trimwerk::ui::qt {
namespace {

// An icon of `style` that asks the style for its pixels the first time anybody needs them.
class DeferredStandardIcon final : public QIconEngine {
 public:
  DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which)
      : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // Sizes reach an engine in device pixels already: the loaded icon must not scale them again.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return loaded().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return loaded().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return loaded().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return loaded().availableSizes(mode, state);
  }
  bool isNull() override { return loaded().isNull(); }
  QString key() const override { return QStringLiteral("trimwerk-deferred-standard-icon"); }
  QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

 private:
  QIcon& loaded() {
    if (!loaded_) {
      loaded_ = true;
      if (style_)
        icon_ = style_->standardIcon(which_);
    }
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool loaded_ = false;
  QIcon icon_;
};

bool isOverflowButtonIcon(QStyle::StandardPixmap which) {
  return which == QStyle::SP_ToolBarHorizontalExtensionButton ||
         which == QStyle::SP_ToolBarVerticalExtensionButton;
}

}  // namespace

ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(baseName())) {}

QString ApplicationStyle::baseName() {
  return QStringLiteral("Fusion");
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
  // Option and widget may be gone when the icon is first drawn: only icons that need neither
  // are deferred (the overflow buttons' arrows follow the application's layout direction).
  if (isOverflowButtonIcon(standardIcon))
    return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon));
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

QString applicationStyleName() {
  if (qobject_cast<const ApplicationStyle*>(QApplication::style()))
    return ApplicationStyle::baseName();
  return QApplication::style()->name();
}

}  // namespace trimwerk::ui::qt
