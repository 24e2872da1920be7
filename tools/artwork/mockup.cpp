/*
 * Draws the mock-up in two stages: a QPainter fills the image with the background as a texture,
 * sets the sans font at size 12 and draws the entries of kElements in table order through
 * drawElement. Once that painter has ended, drawKeyed copies the logo's pixels straight into the
 * image near the top right. Each control's look comes only from its Kind, box and text, so moving
 * a control means editing its row in the table.
 */
#include "mockup.h"

#include <QPainter>
#include <QPainterPath>
#include <span>

#include "artwork_colours.h"

namespace artwork {
namespace {

// Kind picks the drawing in drawElement: Label and GreyLabel differ only in text colour, Check and
// Radio only in square versus circle, Button and DropDown only in text alignment.
enum class Kind { Frame, Label, GreyLabel, GreyValue, Field, Check, Radio, Button, DropDown };

// One control of the window: its box in window pixels and its text as UTF-8, empty for controls
// without text.
struct Element {
  Kind kind;
  int x, y, w, h;
  const char* text;
};

// The window's controls with their English texts, in the state without an adapter.
constexpr Element kElements[] = {
    {Kind::Frame, 10, 10, 280, 300, "General"},
    {Kind::Label, 20, 40, 180, 25, "BEC voltage"},
    {Kind::Field, 200, 40, 80, 25, "5500mV"},
    {Kind::Check, 30, 90, 25, 25, ""},
    {Kind::GreyLabel, 50, 95, 230, 25, "Reverserotation"},
    {Kind::Button, 70, 260, 160, 25, "Load defaults"},
    {Kind::Frame, 320, 10, 280, 300, "Battery"},
    {Kind::Label, 330, 40, 140, 25, "Type of battery"},
    {Kind::DropDown, 470, 40, 120, 25, "LiPo"},
    {Kind::Label, 330, 75, 180, 25, "Cut off voltage / cell"},
    {Kind::Field, 510, 75, 80, 25, "3.0 V"},
    {Kind::Check, 340, 120, 25, 25, ""},
    {Kind::GreyLabel, 360, 125, 220, 25, "Under voltage behavior"},
    {Kind::Label, 330, 165, 180, 25, "Capacity limit"},
    {Kind::Field, 510, 165, 80, 25, "2.2Ah"},
    {Kind::Frame, 10, 340, 280, 300, "Governor"},
    {Kind::Label, 20, 370, 140, 25, "Type of governor"},
    {Kind::DropDown, 160, 370, 120, 25, "Off"},
    {Kind::Label, 20, 430, 180, 25, "Spool up time"},
    {Kind::Field, 200, 430, 80, 25, "12s"},
    {Kind::Label, 20, 465, 180, 25, "P part"},
    {Kind::Field, 200, 465, 80, 25, "4"},
    {Kind::Label, 20, 500, 180, 25, "Ri.-Comp."},
    {Kind::Field, 200, 500, 80, 25, "4"},
    {Kind::Frame, 320, 340, 280, 300, "Motor"},
    {Kind::Label, 330, 370, 140, 25, "Type of brake"},
    {Kind::DropDown, 470, 370, 120, 25, "Soft"},
    {Kind::Label, 330, 410, 180, 25, "Pole count"},
    {Kind::Field, 520, 410, 50, 25, "14"},
    {Kind::Button, 570, 410, 20, 25, ""},
    {Kind::Label, 330, 445, 180, 25, "Gear ratio"},
    {Kind::Field, 510, 445, 80, 25, "1:1"},
    {Kind::Radio, 340, 480, 25, 25, ""},
    {Kind::GreyLabel, 360, 485, 150, 25, "Auto timing"},
    {Kind::Radio, 340, 505, 25, 25, ""},
    {Kind::GreyLabel, 360, 510, 150, 25, "Fix timing"},
    {Kind::Field, 510, 505, 80, 25, "15\u00b0"},
    {Kind::Label, 330, 565, 180, 25, "Slewrate Pos."},
    {Kind::Field, 510, 565, 80, 25, "200ms"},
    {Kind::Label, 330, 600, 180, 25, "Slewrate Neg."},
    {Kind::Field, 510, 600, 80, 25, "200ms"},
    {Kind::Frame, 630, 340, 280, 300, "Warnings"},
    {Kind::Label, 640, 370, 180, 25, "Battery cut off"},
    {Kind::Field, 820, 370, 80, 25, "10V"},
    {Kind::Label, 640, 405, 180, 25, "Capacity limit"},
    {Kind::Field, 820, 405, 80, 25, "2.2Ah"},
    {Kind::Label, 640, 440, 180, 25, "Max motor current"},
    {Kind::Field, 820, 440, 80, 25, "80A"},
    {Kind::Label, 640, 475, 180, 25, "Max BEC current"},
    {Kind::Field, 820, 475, 80, 25, "5A"},
    {Kind::Label, 640, 510, 180, 25, "Max FET temperature"},
    {Kind::Field, 820, 510, 80, 25, "110\u00b0C"},
    {Kind::Label, 640, 545, 180, 25, "Max. BEC temperature"},
    {Kind::Field, 820, 545, 80, 25, "100\u00b0C"},
    {Kind::Frame, 710, 125, 200, 130, "Firmware-Info"},
    {Kind::GreyLabel, 720, 155, 120, 25, "WAVEPUCK"},
    {Kind::GreyValue, 840, 155, 60, 25, "0.0.0"},
    {Kind::GreyLabel, 720, 185, 120, 25, "ESC bootloader"},
    {Kind::GreyValue, 840, 185, 60, 25, "0.0.0"},
    {Kind::GreyLabel, 720, 215, 120, 25, "ESC"},
    {Kind::GreyValue, 840, 215, 60, 25, "0.0.0"},
    {Kind::Button, 710, 265, 200, 40, "Store adjustments"},
};

// Outline colour for frames, fields, marks and buttons; kButtonFace fills buttons and drop-downs.
const QColor kControlLine{112, 122, 138};
const QColor kButtonFace{214, 218, 224};

// Copies `logo` to `origin`, skipping its transparent-key pixels, as the window does.
void drawKeyed(QImage& target, const QImage& logo, QPoint origin) {
  // Converting to RGB32 gives every pixel full alpha, the same form kTransparentKey.rgb() returns,
  // so the equality test finds key pixels whatever format the logo came in.
  const QImage source = logo.convertToFormat(QImage::Format_RGB32);
  const QRgb key = kTransparentKey.rgb();
  for (int y = 0; y < source.height(); ++y) {
    const int ty = origin.y() + y;
    // Rows and columns outside the target are skipped, so an origin near an edge clips the logo
    // instead of writing past the scanlines.
    if (ty < 0 || ty >= target.height()) {
      continue;
    }
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int x = 0; x < source.width(); ++x) {
      const int tx = origin.x() + x;
      if (tx >= 0 && tx < target.width() && from[x] != key) {
        to[tx] = from[x];
      }
    }
  }
}

// Each case that sets a brush resets it to NoBrush before leaving, since a following Field outline
// would otherwise be filled.
void drawElement(QPainter& painter, const Element& e) {
  const QRect box(e.x, e.y, e.w, e.h);
  const QString text = QString::fromUtf8(e.text);
  switch (e.kind) {
    case Kind::Frame: {
      // The top line stops at x+6 and resumes at x+8+titleWidth while the title starts at x+12, so
      // a 50-pixel title leaves a gap from x+7 to x+65 and its text runs from x+12 to x+62.
      const int titleWidth = painter.fontMetrics().horizontalAdvance(text) + 8;
      // The border starts 7 pixels below the box's top, inside the 16-pixel title band, so the
      // line runs through the title's height.
      const int lineY = e.y + 7;
      painter.setPen(kControlLine);
      painter.drawLine(e.x, lineY, e.x + 6, lineY);
      painter.drawLine(e.x + 8 + titleWidth, lineY, e.x + e.w - 1, lineY);
      painter.drawLine(e.x, lineY, e.x, e.y + e.h - 1);
      painter.drawLine(e.x + e.w - 1, lineY, e.x + e.w - 1, e.y + e.h - 1);
      painter.drawLine(e.x, e.y + e.h - 1, e.x + e.w - 1, e.y + e.h - 1);
      painter.setPen(kTextWhite);
      painter.drawText(QRect(e.x + 12, e.y, titleWidth, 16), Qt::AlignLeft | Qt::AlignTop, text);
      break;
    }
    case Kind::Label:
    case Kind::GreyLabel:
      painter.setPen(e.kind == Kind::Label ? kTextWhite : kTextGrey);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
      break;
    case Kind::GreyValue:
      painter.setPen(kTextGrey);
      painter.drawText(box, Qt::AlignRight | Qt::AlignTop, text);
      break;
    case Kind::Field:
      painter.setPen(kControlLine);
      // With a 1-pixel pen drawRect covers one pixel more than the rectangle each way, so
      // shrinking by one keeps the outline inside the w by h box.
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      painter.setPen(kTextWhite);
      painter.drawText(box.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, text);
      break;
    case Kind::Check:
    case Kind::Radio: {
      // The mark is a fixed 13 by 13 pixels at (5, 6) inside the box, whatever the box's width and
      // height.
      const QRect mark(e.x + 5, e.y + 6, 13, 13);
      painter.setPen(kControlLine);
      painter.setBrush(QColor(240, 242, 245));
      if (e.kind == Kind::Check) {
        painter.drawRect(mark);
      } else {
        painter.drawEllipse(mark);
      }
      painter.setBrush(Qt::NoBrush);
      break;
    }
    case Kind::Button:
    case Kind::DropDown:
      painter.setPen(kControlLine);
      painter.setBrush(kButtonFace);
      // The half-pixel inset puts the 1-pixel outline on the box's edge pixels rather than half
      // outside it.
      painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
      painter.setBrush(Qt::NoBrush);
      // Button and drop-down text uses black rather than the label colours because it sits on
      // kButtonFace.
      painter.setPen(Qt::black);
      painter.drawText(
          box.adjusted(6, 0, -6, 0),
          (e.kind == Kind::Button ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text);
      break;
  }
}

}  // namespace

QImage makeMockup(const QImage& background, const QImage& logo, const ArtworkFonts& fonts) {
  QImage image(kMockupWidth, kMockupHeight, QImage::Format_RGB32);
  {
    // The painter lives in this block so it has ended before drawKeyed writes into the image's
    // scanlines directly.
    QPainter painter(&image);
    // A texture brush repeats the pattern from the window's origin, as the window does.
    painter.fillRect(image.rect(), QBrush(background));
    painter.setFont(makeFont(fonts.sansFamily, 12, false));
    for (const Element& e : std::span(kElements)) {
      drawElement(painter, e);
    }
  }
  // The logo's right edge sits 10 pixels in from the image's right edge and its top 20 pixels
  // down: a 268-wide logo lands at x = 940 - 268 - 10 = 662.
  drawKeyed(image, logo, QPoint(kMockupWidth - logo.width() - 10, 20));
  return image;
}

}  // namespace artwork
