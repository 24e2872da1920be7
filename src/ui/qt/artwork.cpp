#include "ui/qt/artwork.h"

#include "ui/qt/packed_artwork.h"

namespace trimwerk::ui::qt {
namespace {

// An image over the packed pixels, without a copy: QImage treats them as read-only and copies
// them only if someone writes to it.
QImage packedImage(const PackedPicture& picture) {
  return QImage(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
                static_cast<QImage::Format>(picture.format));
}

}  // namespace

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
