// The window's pictures as the window paints them, decoded from src/res/images when the program is
// built (by artwork_pack.cpp, into a generated source file), so that start-up decodes nothing: the
// background pattern's top-left part of the client area's size, opaque 32-bit, and the logo with
// its colour key cleared, premultiplied 32-bit; the application icon in 16, 32 and 48 pixels,
// premultiplied 32-bit. Pixels in the byte order of QImage on this machine.
#pragma once

#include <cstdint>

namespace trimwerk::qt {

struct PackedPicture {
  const unsigned char* pixels;  // 16-byte aligned, `bytesPerLine * height` bytes
  int width;
  int height;
  int bytesPerLine;
  int format;  // a QImage::Format
  const unsigned int* colours;  // the colour table of an indexed picture, else null
  int colourCount;
};

extern const PackedPicture kPackedBackground;
extern const PackedPicture kPackedLogo;
extern const PackedPicture kPackedIcons[3];

}  // namespace trimwerk::qt
