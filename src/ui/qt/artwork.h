// The window's pictures, compiled in from src/res/images: the background pattern (bitmap 10001),
// the logo (bitmap 10000, pure green marks its transparent parts) and the icon set (10002).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace trimwerk::qt {

// The tiled background, 1200 x 750.
QPixmap backgroundPattern();

// The logo, 268 x 92, with every pure green RGB(0, 255, 0) pixel made transparent.
QImage logoImage();

// The two pictures the main window paints, ready to paint (decoded and in the screen's format).
struct WindowArtwork {
  QImage background;
  QImage logo;
};

// Decodes the window's pictures. Safe on any thread, so that start-up can decode them while the
// adapter is being connected.
WindowArtwork loadWindowArtwork();

// The application icon in 16, 32 and 48 pixels.
QIcon applicationIcon();

// Makes every pixel of exactly `key` fully transparent; every other pixel stays as it is.
QImage withColourKey(const QImage& image, QRgb key);

}  // namespace trimwerk::qt
