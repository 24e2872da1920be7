#include "ui/qt/artwork.h"

#include <QPainter>

#include <algorithm>
#include <array>

#include "ui/qt/packed_artwork.h"

static void initialiseArtworkResources() {
  Q_INIT_RESOURCE(artwork);
}

namespace trimwerk::qt {
namespace {

constexpr QRgb kLogoTransparentKey = qRgb(0, 255, 0);

void ensureResources() {
  static const bool initialised = [] {
    initialiseArtworkResources();
    return true;
  }();
  (void)initialised;
}

// An image over the packed pixels, without a copy: QImage treats them as read-only and copies
// them only if someone writes to it.
QImage packedImage(const PackedPicture& picture) {
  QImage image(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
               static_cast<QImage::Format>(picture.format));
  if (picture.colours)
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
  return image;
}

}  // namespace

QPixmap backgroundPattern() {
  ensureResources();
  return QPixmap(QStringLiteral(":/trimwerk/background.png"));
}

QImage logoImage() {
  ensureResources();
  return withColourKey(QImage(QStringLiteral(":/trimwerk/logo.png")), kLogoTransparentKey);
}

WindowArtwork loadWindowArtwork() {
  return WindowArtwork{packedImage(kPackedBackground), packedImage(kPackedLogo)};
}

void drawPicturePart(QPainter& painter, const QImage& picture, const QRect& area) {
  const QRect part = area & picture.rect();
  if (part.isEmpty())
    return;
  if (picture.format() != QImage::Format_Indexed8) {
    painter.drawImage(part.topLeft(), picture, part);
    return;
  }
  // Every index maps to a colour; one beyond the table shows black.
  std::array<QRgb, 256> colours;
  colours.fill(qRgb(0, 0, 0));
  const QList<QRgb> table = picture.colorTable();
  std::copy_n(table.cbegin(), std::min<qsizetype>(table.size(), 256), colours.begin());

  constexpr int kBandLines = 32;
  QImage band(part.width(), std::min(kBandLines, part.height()), QImage::Format_RGB32);
  for (int top = part.top(); top <= part.bottom(); top += band.height()) {
    const int lines = std::min(band.height(), part.bottom() + 1 - top);
    for (int y = 0; y < lines; ++y) {
      const uchar* source = picture.constScanLine(top + y) + part.left();
      auto* target = reinterpret_cast<QRgb*>(band.scanLine(y));
      for (int x = 0; x < part.width(); ++x)
        target[x] = colours[source[x]];
    }
    painter.drawImage(QPoint(part.left(), top), band, QRect(0, 0, part.width(), lines));
  }
}

QIcon applicationIcon() {
  QIcon icon;
  for (const PackedPicture& picture : kPackedIcons)
    icon.addPixmap(QPixmap::fromImage(packedImage(picture)));
  return icon;
}

}  // namespace trimwerk::qt
