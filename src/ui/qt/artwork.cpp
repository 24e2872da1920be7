#include "ui/qt/artwork.h"

#include "ui/qt/packed_artwork.h"

static void initialiseArtworkResources() {
  Q_INIT_RESOURCE(artwork);
}

namespace trimwerk::ui::qt {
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
  return QImage(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
                static_cast<QImage::Format>(picture.format));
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
  return WindowArtwork{PictureBands(kPackedBackground), packedImage(kPackedLogo)};
}

QIcon applicationIcon() {
  QIcon icon;
  for (const PackedPicture& picture : kPackedIcons)
    icon.addPixmap(QPixmap::fromImage(packedImage(picture)));
  return icon;
}

}  // namespace trimwerk::ui::qt
