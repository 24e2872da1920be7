// Colours shared by the background, the logo, the icons and the mock-up, so that the pieces
// match each other and the window's text colours.
#pragma once

#include <QColor>
#include <QImage>

namespace artwork {

// The two text colours the window draws over the background.
inline const QColor kTextWhite{255, 255, 255};
inline const QColor kTextGrey{150, 150, 150};

// The window copies the logo with this colour treated as transparent.
inline const QColor kTransparentKey{0, 255, 0};

// The background ramp: every background pixel lies between these two (deep blue-grey).
inline const QColor kBackgroundDarkest{13, 16, 21};
inline const QColor kBackgroundLightest{47, 54, 67};

// The name in the logo: "Trim" bright, "werk" in a cooler, quieter tone.
inline const QColor kNameBright{238, 242, 247};
inline const QColor kNameQuiet{160, 174, 196};

// Signal amber of the trim curve, and its darker edge.
inline const QColor kAccent{242, 164, 48};
inline const QColor kAccentDeep{190, 110, 20};

// The emblem's tile: a slightly lifted blue-grey plate.
inline const QColor kTileTop{62, 72, 90};
inline const QColor kTileBottom{34, 40, 52};
inline const QColor kTileEdge{98, 112, 134};
inline const QColor kTileGrid{84, 96, 116};

// Result: the colour at `t` (0 darkest .. 1 lightest) of a linear ramp from `from` to `to`.
QColor mixColours(const QColor& from, const QColor& to, double t);

// Result: the mean colour of every pixel of `image` (any format), opaque.
QColor averageColour(const QImage& image);

}  // namespace artwork
