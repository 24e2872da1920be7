#include "ui/qt/artwork.h"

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

}  // namespace

QImage withColourKey(const QImage& image, QRgb key) {
  QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x) {
      if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
        line[x] = 0;
    }
  }
  return keyed;
}

QPixmap backgroundPattern() {
  ensureResources();
  return QPixmap(QStringLiteral(":/trimwerk/background.png"));
}

QImage logoImage() {
  ensureResources();
  return withColourKey(QImage(QStringLiteral(":/trimwerk/logo.png")), kLogoTransparentKey);
}

WindowArtwork loadWindowArtwork() {
  ensureResources();
  WindowArtwork artwork;
  artwork.background =
      QImage(QStringLiteral(":/trimwerk/background.png")).convertToFormat(QImage::Format_RGB32);
  artwork.logo = logoImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return artwork;
}

QIcon applicationIcon() {
  ensureResources();
  QIcon icon;
  for (int size : {16, 32, 48})
    icon.addFile(QStringLiteral(":/trimwerk/icon-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace trimwerk::qt
