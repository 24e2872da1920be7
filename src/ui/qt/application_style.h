// The application's style: Fusion, with the standard icons that widgets build and may never show
// (the menu bar's overflow button) loaded when first drawn instead of when the widget is built.
// Decoding that one icon cost as much as the whole menu bar besides.
#pragma once

#include <QProxyStyle>

namespace trimwerk::ui::qt {

class ApplicationStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ApplicationStyle();

  // The name of the style under this one, for QStyleFactory::create ("Fusion").
  static QString baseName();

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// The kind of style the application draws with: the base of ApplicationStyle when that is the
// application's style, else the application style's own name.
QString applicationStyleName();

}  // namespace trimwerk::ui::qt
