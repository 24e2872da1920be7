/*
 * Builds the palettes and text colours of the client area's controls. clientAreaPalette and
 * indicatorPalette copy the given palette and override only the roles they name, so every other
 * role keeps the base's value. fieldPalette starts from a default palette and sets only disabled
 * text, and labelColour picks white or grey.
 */
#include "ui/qt/window_palette.h"

namespace trimwerk::ui::qt {

QPalette clientAreaPalette(const QPalette& base) {
  QPalette palette = base;
  const QColor transparent(0, 0, 0, 0);
  // Active and Inactive get the same white text, so text keeps its colour when the window loses
  // focus.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, kTextWhite);
    palette.setColor(group, QPalette::Text, kTextWhite);
    palette.setColor(group, QPalette::ButtonText, kTextWhite);
  }
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(115, 118, 124));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(115, 118, 124));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(115, 118, 124));
  // setColor without a group sets the role in every group, Disabled included, so these colours
  // hold for enabled and disabled controls alike.
  palette.setColor(QPalette::Base, transparent);
  palette.setColor(QPalette::Window, kTextBackground);
  palette.setColor(QPalette::Button, QColor(58, 64, 76));
  palette.setColor(QPalette::Disabled, QPalette::Button, QColor(40, 44, 52));
  palette.setColor(QPalette::Highlight, QColor(70, 130, 190));
  palette.setColor(QPalette::HighlightedText, kTextWhite);
  palette.setColor(QPalette::Light, QColor(110, 118, 132));
  palette.setColor(QPalette::Midlight, QColor(84, 90, 102));
  palette.setColor(QPalette::Mid, QColor(44, 48, 56));
  palette.setColor(QPalette::Dark, QColor(22, 24, 28));
  palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
  return palette;
}

QPalette fieldPalette() {
  QPalette palette;
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(112, 117, 126));
  return palette;
}

QPalette indicatorPalette(const QPalette& base) {
  QPalette palette = base;
  palette.setColor(QPalette::Base, QColor(255, 255, 255, 40));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 255, 12));
  // The indicator's outline is drawn a shade darker than Window.
  palette.setColor(QPalette::Window, QColor(170, 178, 192));
  return palette;
}

QColor labelColour(bool grey) {
  return grey ? kTextGrey : kTextWhite;
}

}  // namespace trimwerk::ui::qt
