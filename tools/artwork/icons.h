// The application icon: the window's icon set and the desktop's icon theme.
#pragma once

#include <QImage>
#include <QPainter>
#include <array>

namespace artwork {

// The sizes the window's icon set holds.
inline constexpr std::array<int, 3> kIconSizes{16, 32, 48};

// The sizes installed into the desktop's icon theme (hicolor), besides the scalable icon.
inline constexpr std::array<int, 8> kDesktopIconSizes{16, 24, 32, 48, 64, 128, 256, 512};

// The side of the scalable icon's drawing area, in its own units.
inline constexpr int kScalableIconSize = 128;

// Result: the icon drawn for `size` pixels, 32-bit with alpha. 16, 32 and 48 pixels are each
// laid out on their own pixel grid; other sizes take the nearest smaller layout's, the sizes
// above 48 the 48-pixel layout enlarged.
QImage makeIcon(int size);

// Paints the scalable icon into the square (0, 0, kScalableIconSize, kScalableIconSize) with
// `painter`, free of pixel alignment, for vector output.
void paintScalableIcon(QPainter& painter);

}  // namespace artwork
