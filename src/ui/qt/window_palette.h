// The colours of the client area: white text over the dark background pattern, grey for the
// option and firmware labels while no adapter is connected, transparent field backgrounds so the
// pattern shows behind every field.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace trimwerk::ui::qt {

inline const QColor kTextWhite{255, 255, 255};
inline const QColor kTextGrey{150, 150, 150};
// The fill behind text that cannot be drawn transparently, RGB(60, 60, 60).
inline const QColor kTextBackground{60, 60, 60};

// The palette the client area and its controls start from.
QPalette clientAreaPalette(const QPalette& base);

// Frames of fields (WindowStyle draws them): normal, with the keyboard focus, disabled.
inline const QColor kFieldFrame{92, 101, 116};
inline const QColor kFieldFrameFocused{96, 164, 224};
inline const QColor kFieldFrameDisabled{58, 64, 74};
// The frame of a group box.
inline const QColor kGroupFrame{88, 96, 110};
// The mark beside a control whose value is not stored in the ESC yet: the logo's orange.
inline const QColor kChangeMarker{245, 166, 35};

// What a field changes of the window's palette: its text while disabled, a shade apart from
// disabled labels. Every other colour comes from the window.
QPalette fieldPalette();

// The palette of check boxes and radio buttons: a faint fill so the indicator stands out.
QPalette indicatorPalette(const QPalette& base);

// The text colour of a label.
QColor labelColour(bool grey);

}  // namespace trimwerk::ui::qt
