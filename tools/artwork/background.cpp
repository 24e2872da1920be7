#include "background.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork_colours.h"
#include "seeded_random.h"

namespace artwork {
namespace {

// One tow of the weave is this many pixels wide; a plain weave repeats every two tows, and both
// 1200 and 750 are multiples of 10, so the pattern closes on itself at the image's edges.
constexpr int kTowPixels = 5;
static_assert(kBackgroundWidth % (2 * kTowPixels) == 0);
static_assert(kBackgroundHeight % (2 * kTowPixels) == 0);

constexpr int kPaletteSize = 64;
constexpr std::uint32_t kSeed = 0x7231u;

struct Sheen {
  // A soft light falling across the cloth, made of waves whose periods divide the image so
  // that it tiles.
  double phaseA = 0;
  double phaseB = 0;

  double at(int x, int y) const {
    constexpr double kTau = 2.0 * std::numbers::pi;
    const double fx = static_cast<double>(x) / kBackgroundWidth;
    const double fy = static_cast<double>(y) / kBackgroundHeight;
    return 0.07 * std::cos(kTau * (fx + fy) + phaseA) +
           0.035 * std::cos(kTau * (2.0 * fx - fy) + phaseB);
  }
};

// Result: brightness 0..1 of the weave at pixel (x, y) before the sheen.
double weaveBrightness(int x, int y) {
  const int column = x / kTowPixels;
  const int row = y / kTowPixels;
  const int inX = x % kTowPixels;
  const int inY = y % kTowPixels;
  const bool runsAcross = (column + row) % 2 == 0;

  const int alongPixel = runsAcross ? inX : inY;
  const int acrossPixel = runsAcross ? inY : inX;
  const double along = (alongPixel + 0.5) / kTowPixels;
  const double across = (acrossPixel + 0.5) / kTowPixels;

  // A tow is round in section: the light sits on its crown and falls off to its flanks.
  const double crown = std::sin(std::numbers::pi * across);
  // Where the tow dives under its neighbour it lies in shadow.
  const double dive = std::pow(std::abs(2.0 * along - 1.0), 3.0);
  // Tows running across catch more of the light than those running down.
  const double base = runsAcross ? 0.52 : 0.40;
  return base + 0.22 * (crown - 0.6) - 0.16 * dive;
}

}  // namespace

QImage makeBackground() {
  SeededRandom random(kSeed);
  Sheen sheen;
  sheen.phaseA = random.fraction() * 2.0 * std::numbers::pi;
  sheen.phaseB = random.fraction() * 2.0 * std::numbers::pi;

  QImage image(kBackgroundWidth, kBackgroundHeight, QImage::Format_Indexed8);
  QList<QRgb> palette;
  palette.reserve(kPaletteSize);
  for (int i = 0; i < kPaletteSize; ++i) {
    const double t = static_cast<double>(i) / (kPaletteSize - 1);
    palette.append(mixColours(kBackgroundDarkest, kBackgroundLightest, t).rgb());
  }
  image.setColorTable(palette);

  for (int y = 0; y < kBackgroundHeight; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < kBackgroundWidth; ++x) {
      // Weave and sheen are rounded to palette steps apart: the sheen then changes the index
      // only every few dozen pixels, and between its steps the weave repeats exactly, which
      // keeps the file small.
      const long weave = std::lround(weaveBrightness(x, y) * (kPaletteSize - 1));
      const long light = std::lround(sheen.at(x, y) * (kPaletteSize - 1));
      line[x] = static_cast<uchar>(std::clamp(weave + light, 0L, long{kPaletteSize - 1}));
    }
  }
  return image;
}

}  // namespace artwork
