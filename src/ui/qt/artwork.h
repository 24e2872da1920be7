// The window's pictures, from src/res/images: the background pattern (bitmap 10001), the logo
// (bitmap 10000, pure green marks its transparent parts) and the icon set (10002), packed when the
// program is built (artwork_pack.cpp).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ui/qt/picture_bands.h"

namespace trimwerk::ui::qt {

// The two pictures the client area paints, ready to paint (in the screen's format).
struct WindowArtwork {
  PictureBands background;  // the pattern's part the client area shows
  QImage logo;
};

// The window's pictures, decoded when the program was built: they use the program's read-only
// data in place, so this costs neither decoding nor copying. Safe on any thread.
WindowArtwork loadWindowArtwork();

// The application icon in 16, 32 and 48 pixels.
QIcon applicationIcon();

}  // namespace trimwerk::ui::qt
