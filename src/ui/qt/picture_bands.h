// An 8-bit indexed picture kept compressed in bands of a few lines, each band on its own: painting
// a part of it inflates only the bands that part touches, a band at a time into a small buffer, so
// the whole picture is never held decoded. The window's background is kept like this (about a
// tenth of its 8-bit size); the build tool packs it with packPictureBands.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

class QPainter;

namespace trimwerk::ui::qt {

// Where a banded picture's parts are: every pointer refers to data that outlives the view.
struct PictureBandsData {
  int width = 0;
  int height = 0;
  int bandLines = 0;                      // lines per band; the last band may hold fewer
  const unsigned int* colours = nullptr;  // the colour table (QRgb)
  int colourCount = 0;
  const unsigned char* bands = nullptr;    // the compressed bands (qCompress), one after another
  unsigned int bandsSize = 0;              // bytes at `bands`
  const unsigned int* bandEnds = nullptr;  // where each band ends in `bands`
  int bandCount = 0;
};

class PictureBands {
 public:
  PictureBands() = default;
  explicit PictureBands(const PictureBandsData& data) : data_(data) {}

  bool isNull() const { return data_.width <= 0 || data_.height <= 0; }
  QSize size() const { return {data_.width, data_.height}; }
  QRect rect() const { return {0, 0, data_.width, data_.height}; }

  // Paints the part `area` of the picture at the same place. A band that does not inflate to its
  // size is left unpainted; an index beyond the colour table shows black.
  void paint(QPainter& painter, const QRect& area) const;

  // The whole picture decoded, 32-bit opaque (for tests and tools).
  QImage toImage() const;

 private:
  // Band `band` inflated: `bandLines` (or fewer) lines of `width` indices; empty when damaged.
  QByteArray inflateBand(int band) const;
  int linesOfBand(int band) const;

  PictureBandsData data_;
};

// Compresses `picture` (8-bit indexed, any width) in bands of `bandLines` lines: the bands one
// after another, and where each one ends.
struct PackedBands {
  QByteArray bands;
  QList<unsigned int> bandEnds;
};
PackedBands packPictureBands(const QImage& picture, int bandLines);

}  // namespace trimwerk::ui::qt
