// How the client area draws its edit fields and group boxes over the dark background pattern:
// thin light frames, no fill of their own, a brighter frame on the focused field, dimmed ones on
// disabled fields, group titles set into the top line. The program's one style of its own: over a
// style of the application's kind (Fusion, or the one the user chose), given to those controls
// only; every other control keeps the application's style. (Style sheets drew the same, at
// several times the cost of building and painting the window.)
#pragma once

#include <QProxyStyle>

namespace trimwerk::ui::qt {

class WindowStyle : public QProxyStyle {
 public:
  // Draws through a style of the application's kind (its own, owned) whatever it does not draw
  // itself; the application's style object is left alone, so no other widget draws through this.
  WindowStyle();

  // The one instance the windows share, owned by the application object.
  static WindowStyle* shared();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget = nullptr) const override;
};

}  // namespace trimwerk::ui::qt
