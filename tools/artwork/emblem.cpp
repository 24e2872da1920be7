#include "emblem.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "artwork_colours.h"

namespace artwork {
namespace {

// The trim curve in unit coordinates (y down): flat at idle, steep through mid throttle, flat
// again at full throttle; the trim point sits on its middle.
QPainterPath trimCurve(const QRectF& area, bool angular) {
  auto at = [&area](double u, double v) {
    return QPointF(area.left() + u * area.width(), area.top() + v * area.height());
  };
  QPainterPath path(at(0.0, 1.0));
  if (angular) {
    path.lineTo(at(0.3, 1.0));
    path.lineTo(at(0.7, 0.0));
    path.lineTo(at(1.0, 0.0));
  } else {
    path.cubicTo(at(0.52, 1.0), at(0.48, 0.0), at(1.0, 0.0));
  }
  return path;
}

void paintPlate(QPainter& painter, const QRectF& plate, const EmblemStyle& style) {
  QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
  fill.setColorAt(0.0, kTileTop);
  fill.setColorAt(1.0, kTileBottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(plate, style.cornerRadius, style.cornerRadius);

  // The rim is lit from above: bright at the top edge, fading into the plate at the bottom.
  const double half = style.edgeWidth / 2.0;
  const QRectF rim = plate.adjusted(half, half, -half, -half);
  QLinearGradient rimLight(plate.topLeft(), plate.bottomLeft());
  rimLight.setColorAt(0.0, kTileEdge);
  rimLight.setColorAt(1.0, kTileBottom.lighter(125));
  const double rimRadius = std::max(0.0, style.cornerRadius - half);
  if (style.vectorOutput) {
    // The same ring as the stroke below, as the area between the plate and its inner edge.
    const double inner = std::max(0.0, style.cornerRadius - style.edgeWidth);
    QPainterPath ring;
    ring.addRoundedRect(plate, style.cornerRadius, style.cornerRadius);
    ring.addRoundedRect(plate.adjusted(style.edgeWidth, style.edgeWidth, -style.edgeWidth,
                                       -style.edgeWidth),
                        inner, inner);
    painter.setBrush(rimLight);
    painter.drawPath(ring);
    return;
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QBrush(rimLight), style.edgeWidth));
  painter.drawRoundedRect(rim, rimRadius, rimRadius);
}

void paintGrid(QPainter& painter, const QRectF& area, const EmblemStyle& style) {
  painter.setPen(QPen(kTileGrid, style.gridWidth));
  const int divisions = style.gridDivisions;
  for (int i = 1; i < divisions; ++i) {
    double x = area.left() + area.width() * i / divisions;
    double y = area.top() + area.height() * i / divisions;
    if (!style.vectorOutput) {
      // A line of odd width is centred on a pixel's middle, one of even width on a pixel's
      // edge, so that it covers whole pixel columns.
      const double offset = std::fmod(style.gridWidth, 2.0) / 2.0;
      x = std::floor(x) + offset;
      y = std::floor(y) + offset;
    }
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
}

}  // namespace

void paintEmblem(QPainter& painter, const QRectF& plate, const EmblemStyle& style) {
  painter.save();
  paintPlate(painter, plate, style);

  const QRectF curveArea =
      plate.adjusted(style.curveInset, style.curveInset, -style.curveInset, -style.curveInset);
  if (style.gridDivisions > 0) {
    paintGrid(painter, curveArea, style);
  }
  if (style.referenceLine) {
    QPen dashed(kTileEdge, std::max(1.0, style.curveWidth / 3.0));
    dashed.setDashPattern({2.0, 2.0});
    painter.setPen(dashed);
    painter.drawLine(curveArea.bottomLeft(), curveArea.topRight());
  }

  const QPainterPath curve = trimCurve(curveArea, style.angularCurve);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kAccent, style.curveWidth, Qt::SolidLine,
                      style.angularCurve ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(curve);

  if (style.knobRadius > 0) {
    // The trim point: a bead on the curve, set off from it by a ring of the plate's colour.
    const QPointF centre = curve.pointAtPercent(0.5);
    const double halo = style.knobRadius + std::max(1.0, style.curveWidth / 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTileBottom);
    painter.drawEllipse(centre, halo, halo);
    painter.setBrush(kAccent);
    painter.drawEllipse(centre, style.knobRadius, style.knobRadius);
  }
  painter.restore();
}

}  // namespace artwork
