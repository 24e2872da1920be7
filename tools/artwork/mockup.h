// A picture of the window as it will look, to judge the artwork by eye: the background tiled
// over the client area, labels in both text colours, fields, frames and the keyed logo.
#pragma once

#include <QImage>

#include "fonts.h"

namespace artwork {

inline constexpr int kMockupWidth = 940;
inline constexpr int kMockupHeight = 690;

// Result: the mock-up, 940 x 690, RGB.
QImage makeMockup(const QImage& background, const QImage& logo, const ArtworkFonts& fonts);

}  // namespace artwork
