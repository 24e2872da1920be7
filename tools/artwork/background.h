// The window's background pattern: a fine carbon weave in deep blue-grey.
#pragma once

#include <QImage>

namespace artwork {

inline constexpr int kBackgroundWidth = 1200;
inline constexpr int kBackgroundHeight = 750;

// Result: the 1200 x 750 pattern as an 8-bit indexed image. It repeats without a seam in both
// directions, so the window can tile it from any origin.
QImage makeBackground();

}  // namespace artwork
