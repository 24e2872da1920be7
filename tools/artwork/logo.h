// The logo painted at the top right of the window: the emblem and the name "Trimwerk".
#pragma once

#include <QColor>
#include <QImage>

#include "fonts.h"

namespace artwork {

inline constexpr int kLogoWidth = 268;
inline constexpr int kLogoHeight = 92;

// Result: the 268 x 92 logo as a 24-bit image. Every pixel the art leaves untouched is pure
// green (the window's transparent colour); every other pixel is the art composited over
// `matte`, the background's average colour, so no edge blends towards green.
QImage makeLogo(const ArtworkFonts& fonts, const QColor& matte);

}  // namespace artwork
