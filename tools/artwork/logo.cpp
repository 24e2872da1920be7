#include "logo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "artwork_colours.h"
#include "emblem.h"

namespace artwork {
namespace {

constexpr double kEmblemSize = 68;
constexpr double kEmblemLeft = 6;
constexpr double kWordLeft = 86;
constexpr double kRightMargin = 6;
constexpr int kLargestWordPixels = 40;

// The name is drawn in two tones, split where its two words meet.
const QString kNameFront = QStringLiteral("Trim");
const QString kNameBack = QStringLiteral("werk");

struct NameOutline {
  QPainterPath front;
  QPainterPath back;
  QRectF bounds() const { return front.boundingRect().united(back.boundingRect()); }
};

// Result: the name's outlines at the largest size up to kLargestWordPixels that fits `width`,
// with the left edge at x 0 and the baseline at y 0.
NameOutline fittedName(const ArtworkFonts& fonts, double width) {
  NameOutline name;
  for (int size = kLargestWordPixels; size > 8; --size) {
    const QFont font = makeFont(fonts.sansBoldFamily, size, true);
    name = NameOutline{};
    name.front.addText(0, 0, font, kNameFront);
    // Advancing by the whole name's layout keeps the kerning between the two words.
    const QFontMetricsF metrics(font);
    name.back.addText(
        metrics.horizontalAdvance(kNameFront + kNameBack) - metrics.horizontalAdvance(kNameBack), 0,
        font, kNameBack);
    if (name.bounds().width() <= width) {
      break;
    }
  }
  const double left = name.bounds().left();
  name.front.translate(-left, 0);
  name.back.translate(-left, 0);
  return name;
}

void paintArt(QPainter& painter, const ArtworkFonts& fonts) {
  painter.setRenderHint(QPainter::Antialiasing);

  const double emblemTop = (kLogoHeight - kEmblemSize) / 2.0;
  EmblemStyle style;
  style.cornerRadius = 11;
  style.edgeWidth = 1.5;
  style.curveInset = 13;
  style.curveWidth = 4.5;
  style.gridDivisions = 4;
  style.knobRadius = 5.5;
  style.referenceLine = true;
  paintEmblem(painter, QRectF(kEmblemLeft, emblemTop, kEmblemSize, kEmblemSize), style);

  const NameOutline name = fittedName(fonts, kLogoWidth - kWordLeft - kRightMargin);
  const QRectF nameBox = name.bounds();
  // Cap height centred on the emblem, a little above the middle to leave room for the rule.
  const double baseline = kLogoHeight / 2.0 + nameBox.height() / 2.0 - 6;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kNameBright);
  painter.drawPath(name.front.translated(kWordLeft, baseline));
  painter.setBrush(kNameQuiet);
  painter.drawPath(name.back.translated(kWordLeft, baseline));

  // A thin amber rule under the name ties it to the curve.
  const double ruleTop = std::round(baseline + 10);
  painter.fillRect(QRectF(kWordLeft + 1, ruleTop, nameBox.width() - 1, 2), kAccent);
}

// Result: `art` flattened onto `matte`, with the untouched pixels set to the transparent key.
QImage keyOverMatte(const QImage& art, const QColor& matte) {
  QImage keyed(art.size(), QImage::Format_RGB888);
  for (int y = 0; y < art.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(art.constScanLine(y));
    uchar* target = keyed.scanLine(y);
    for (int x = 0; x < art.width(); ++x) {
      const QRgb pixel = source[x];  // premultiplied
      const int alpha = qAlpha(pixel);
      QColor out = kTransparentKey;
      if (alpha != 0) {
        const int keep = 255 - alpha;
        auto blend = [keep](int premultiplied, int under) {
          return premultiplied + (under * keep + 127) / 255;
        };
        out = QColor(blend(qRed(pixel), matte.red()), blend(qGreen(pixel), matte.green()),
                     blend(qBlue(pixel), matte.blue()));
      }
      target[3 * x] = static_cast<uchar>(out.red());
      target[3 * x + 1] = static_cast<uchar>(out.green());
      target[3 * x + 2] = static_cast<uchar>(out.blue());
    }
  }
  return keyed;
}

}  // namespace

QImage makeLogo(const ArtworkFonts& fonts, const QColor& matte) {
  QImage art(kLogoWidth, kLogoHeight, QImage::Format_ARGB32_Premultiplied);
  art.fill(Qt::transparent);
  {
    QPainter painter(&art);
    paintArt(painter, fonts);
  }
  return keyOverMatte(art, matte);
}

}  // namespace artwork
