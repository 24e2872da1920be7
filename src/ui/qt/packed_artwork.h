// The window's pictures as the window paints them, decoded from src/res/images when the program is
// built (by artwork_pack.cpp, into a generated source file), so that start-up decodes nothing: the
// background pattern's top-left part of the client area's size, 8-bit indexed as its PNG is and
// compressed in bands (PictureBands paints it without ever holding it whole), the logo with its
// colour key cleared and the application icon in 16, 32 and 48 pixels, both premultiplied 32-bit.
// Pixels in the byte order of QImage on this machine.
#pragma once

#include "ui/qt/picture_bands.h"

namespace trimwerk::ui::qt {

// A 32-bit picture: its pixels are used in place.
struct PackedPicture {
  const unsigned char* pixels;  // 16-byte aligned, `bytesPerLine * height` bytes
  int width;
  int height;
  int bytesPerLine;
  int format;  // a QImage::Format
};

// Lines per band of the background: a repainted field inflates one or two bands.
inline constexpr int kBackgroundBandLines = 32;

extern const PictureBandsData kPackedBackground;
extern const PackedPicture kPackedLogo;
extern const PackedPicture kPackedIcons[3];

}  // namespace trimwerk::ui::qt
