/*
 * Colour helpers for the artwork. mixColours interpolates each RGB channel linearly with t clamped
 * to 0..1 and rounds to whole values. averageColour converts the image to RGB32, sums each channel
 * in 64 bits and returns the rounded mean per channel.
 */
#include "artwork_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artwork {

QColor mixColours(const QColor& from, const QColor& to, double t) {
  const double k = std::clamp(t, 0.0, 1.0);
  // From 13 to 47 at t 0.5: 13 + 34 × 0.5 = 30.
  auto channel = [k](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * k)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

QColor averageColour(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      red += static_cast<std::uint64_t>(qRed(line[x]));
      green += static_cast<std::uint64_t>(qGreen(line[x]));
      blue += static_cast<std::uint64_t>(qBlue(line[x]));
    }
  }
  // An empty image gives a count of 1 rather than 0, so the result is black instead of a division
  // by zero.
  const std::uint64_t count = std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(rgb.width()) * static_cast<std::uint64_t>(rgb.height()));
  // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) / 2
  // = 3.
  auto mean = [count](std::uint64_t sum) { return static_cast<int>((sum + count / 2) / count); };
  return QColor(mean(red), mean(green), mean(blue));
}

}  // namespace artwork
