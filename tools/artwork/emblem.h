// Trimwerk's emblem: a trim curve with its trim point on a small blue-grey plate. The logo and
// every icon size draw it, each with the detail its size can carry.
#pragma once

#include <QPainter>
#include <QRectF>

namespace artwork {

struct EmblemStyle {
  double cornerRadius = 0;     // of the plate, in pixels
  double edgeWidth = 1;        // the plate's light rim
  double curveInset = 0;       // free margin between the plate's edge and the curve's ends
  double curveWidth = 1;       // stroke of the trim curve
  int gridDivisions = 0;       // engraved grid lines across the plate; 0 for none
  double gridWidth = 1;        // stroke of the grid lines
  double knobRadius = 0;       // the trim point on the curve; 0 for none
  bool referenceLine = false;  // the straight, untrimmed line behind the curve
  // Draws the curve as flats joined by one straight ramp: at the smallest size a smooth curve
  // only blurs, while flats on whole pixel rows stay sharp.
  bool angularCurve = false;
  // Drawing for vector output (SVG): nothing is aligned to pixels, and the rim is a filled ring
  // rather than a stroke, since Qt's SVG output strokes in plain colours only.
  bool vectorOutput = false;
};

// Paints the emblem into `plate` (pixel-aligned for crisp edges) with `painter`, which must
// have antialiasing enabled. The painter's state is restored on return.
void paintEmblem(QPainter& painter, const QRectF& plate, const EmblemStyle& style);

}  // namespace artwork
