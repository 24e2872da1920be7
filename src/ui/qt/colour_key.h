// The logo marks its transparent parts with one exact colour (pure green); this clears them.
#pragma once

#include <QImage>

namespace trimwerk::ui::qt {

// Makes every pixel of exactly `key` fully transparent; every other pixel stays as it is.
QImage withColourKey(const QImage& image, QRgb key);

}  // namespace trimwerk::ui::qt
