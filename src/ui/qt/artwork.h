// The window's pictures, from src/res/images: the background pattern (bitmap 10001), the logo
// (bitmap 10000, pure green marks its transparent parts) and the icon set (10002).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

class QPainter;

#include "ui/qt/colour_key.h"

namespace trimwerk::qt {

// The tiled background, 1200 x 750, decoded from its PNG.
QPixmap backgroundPattern();

// The logo, 268 x 92, decoded from its PNG, with every pure green RGB(0, 255, 0) pixel made
// transparent.
QImage logoImage();

// The two pictures the main window paints, ready to paint (in the screen's format).
struct WindowArtwork {
  QImage background;  // the pattern's part the client area shows, 8-bit indexed
  QImage logo;
};

// The window's pictures, decoded when the program was built: the images share the program's
// read-only data, so this costs neither decoding nor copying. Safe on any thread.
WindowArtwork loadWindowArtwork();

// Paints the part `area` of `picture` at the same place: an 8-bit indexed picture a band of lines
// at a time through a small opaque buffer (Qt's own path for indexed pictures costs several times
// as much per pixel), any other as it is.
void drawPicturePart(QPainter& painter, const QImage& picture, const QRect& area);

// The application icon in 16, 32 and 48 pixels.
QIcon applicationIcon();

}  // namespace trimwerk::qt
