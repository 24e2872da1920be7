/*
 * Paints a banded 8-bit indexed picture and builds such bands from a QImage. packPictureBands
 * compresses each run of lines on its own and records where each band ends. paint works out which
 * bands a rectangle touches and inflates them one at a time. It maps their indices through a
 * colour table into a one-band RGB32 buffer and draws the buffer. toImage paints the whole rect
 * into an image.
 */
#include "ui/qt/picture_bands.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace trimwerk::ui::qt {

int PictureBands::linesOfBand(int band) const {
  // The last band holds what remains: a height of 100 with 32-line bands gives bands of 32, 32, 32
  // and 4 lines.
  return std::min(data_.bandLines, data_.height - band * data_.bandLines);
}

QByteArray PictureBands::inflateBand(int band) const {
  if (band < 0 || band >= data_.bandCount || !data_.bands || !data_.bandEnds)
    return {};
  // bandEnds are running totals, so band n starts where band n-1 ends.
  const unsigned int begin = band == 0 ? 0 : data_.bandEnds[band - 1];
  const unsigned int end = data_.bandEnds[band];
  if (end <= begin || end > data_.bandsSize)
    return {};
  QByteArray lines = qUncompress(data_.bands + begin, static_cast<qsizetype>(end - begin));
  const qsizetype expected = static_cast<qsizetype>(data_.width) * linesOfBand(band);
  // A band that inflates to any other size counts as damaged and comes back empty.
  return lines.size() == expected ? lines : QByteArray();
}

void PictureBands::paint(QPainter& painter, const QRect& area) const {
  const QRect part = area & rect();
  if (part.isEmpty() || data_.bandLines <= 0)
    return;
  std::array<QRgb, 256> colours;
  // Entries past colourCount stay black, so an index beyond the table paints black.
  colours.fill(qRgb(0, 0, 0));
  if (data_.colours)
    std::copy_n(data_.colours, std::clamp(data_.colourCount, 0, 256), colours.begin());

  // The buffer holds at most one band's lines and is reused for every band.
  QImage buffer(part.width(), std::min(data_.bandLines, part.height()), QImage::Format_RGB32);
  // A part from y 40 to 100 with 32-line bands touches bands 1 to 3.
  const int firstBand = part.top() / data_.bandLines;
  const int lastBand = part.bottom() / data_.bandLines;
  for (int band = firstBand; band <= lastBand; ++band) {
    const QByteArray lines = inflateBand(band);
    if (lines.isEmpty())
      continue;
    const int bandTop = band * data_.bandLines;
    const int top = std::max(part.top(), bandTop);
    const int bottom = std::min(part.bottom(), bandTop + linesOfBand(band) - 1);
    for (int y = top; y <= bottom; ++y) {
      const auto* source = reinterpret_cast<const uchar*>(lines.constData()) +
                           static_cast<qsizetype>(y - bandTop) * data_.width + part.left();
      auto* target = reinterpret_cast<QRgb*>(buffer.scanLine(y - top));
      for (int x = 0; x < part.width(); ++x)
        target[x] = colours[source[x]];
    }
    painter.drawImage(QPoint(part.left(), top), buffer,
                      QRect(0, 0, part.width(), bottom - top + 1));
  }
}

QImage PictureBands::toImage() const {
  if (isNull())
    return {};
  QImage image(size(), QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  QPainter painter(&image);
  paint(painter, rect());
  return image;
}

PackedBands packPictureBands(const QImage& picture, int bandLines) {
  PackedBands packed;
  // Only 8-bit indexed pictures and a positive band height are packed; otherwise both lists stay
  // empty.
  if (picture.format() != QImage::Format_Indexed8 || bandLines <= 0)
    return packed;
  for (int top = 0; top < picture.height(); top += bandLines) {
    QByteArray lines;
    const int count = std::min(bandLines, picture.height() - top);
    for (int y = top; y < top + count; ++y)
      lines.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width());
    packed.bands += qCompress(lines, 9);
    // The compressed size so far is where this band ends, the offset inflateBand reads back.
    packed.bandEnds.append(static_cast<unsigned int>(packed.bands.size()));
  }
  return packed;
}

}  // namespace trimwerk::ui::qt
