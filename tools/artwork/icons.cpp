#include "icons.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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

// The 48-pixel layout enlarged by `scale`. The margin and the grid's stroke stay whole pixels,
// so that the plate's edges and the grid lines stay sharp.
IconLayout enlargedLayout(int size, double scale) {
  IconLayout layout = layoutFor(48);
  layout.size = size;
  layout.margin = static_cast<int>(std::lround(layout.margin * scale));
  EmblemStyle& style = layout.style;
  style.cornerRadius *= scale;
  style.edgeWidth *= scale;
  style.curveInset *= scale;
  style.curveWidth *= scale;
  style.knobRadius *= scale;
  style.gridWidth = std::max(1.0, std::round(style.gridWidth * scale));
  return layout;
}

void paintLayout(QPainter& painter, const IconLayout& layout) {
  const double side = layout.size - 2.0 * layout.margin;
  paintEmblem(painter, QRectF(layout.margin, layout.margin, side, side), layout.style);
}

}  // namespace

QImage makeIcon(int size) {
  const IconLayout layout = size <= 48 ? layoutFor(size) : enlargedLayout(size, size / 48.0);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLayout(painter, layout);
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

void paintScalableIcon(QPainter& painter) {
  IconLayout layout = enlargedLayout(kScalableIconSize, kScalableIconSize / 48.0);
  layout.style.vectorOutput = true;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  paintLayout(painter, layout);
  painter.restore();
}

}  // namespace artwork
