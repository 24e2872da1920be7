// The application icon in the three sizes the window's icon set holds.
#pragma once

#include <QImage>
#include <array>

namespace artwork {

inline constexpr std::array<int, 3> kIconSizes{16, 32, 48};

// Result: the icon drawn for `size` (16, 32 or 48) pixels, 32-bit with alpha. Each size is laid
// out on its own pixel grid, not scaled from another.
QImage makeIcon(int size);

}  // namespace artwork
