/*
 * Converts the image to 32-bit ARGB and zeroes each pixel whose RGB matches the key's, ignoring
 * alpha on both sides.
 */
#include "ui/qt/colour_key.h"

namespace trimwerk::ui::qt {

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

}  // namespace trimwerk::ui::qt
