#include "icons.h"

#include <QPainter>

#include "emblem.h"

namespace artwork {
namespace {

struct IconLayout {
  int size;
  int margin;  // transparent border around the plate
  EmblemStyle style;
};

// The smaller the icon, the fewer details: 16 px keeps the plate and a bold curve only.
IconLayout layoutFor(int size) {
  IconLayout layout{size, 0, {}};
  if (size <= 16) {
    layout.style.cornerRadius = 3;
    layout.style.edgeWidth = 1;
    layout.style.curveInset = 3;
    layout.style.curveWidth = 2;
    layout.style.angularCurve = true;
  } else if (size <= 32) {
    layout.margin = 1;
    layout.style.cornerRadius = 5;
    layout.style.edgeWidth = 1;
    layout.style.curveInset = 6;
    layout.style.curveWidth = 2.5;
    layout.style.knobRadius = 3;
  } else {
    layout.margin = 2;
    layout.style.cornerRadius = 7;
    layout.style.edgeWidth = 1;
    layout.style.curveInset = 9;
    layout.style.curveWidth = 3.5;
    layout.style.gridDivisions = 4;
    layout.style.knobRadius = 4;
    layout.style.referenceLine = true;
  }
  return layout;
}

}  // namespace

QImage makeIcon(int size) {
  const IconLayout layout = layoutFor(size);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = size - 2.0 * layout.margin;
    paintEmblem(painter, QRectF(layout.margin, layout.margin, side, side), layout.style);
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace artwork
