/*
 * Builds an .ico in memory: every image is checked and encoded as PNG first, then a 6-byte header,
 * one 16-byte entry per image and the PNG data follow in the same order, so entry i points at
 * image i. Any failing image yields an empty array.
 */
#include "windows_icon.h"

#include <QBuffer>

namespace artwork {
namespace {

constexpr int kHeaderSize = 6;      // reserved, type (1: icon), image count
constexpr int kDirectoryEntry = 16;  // per image: size, colours, planes, bits, length, offset
constexpr int kLargestSide = 256;    // written as 0 in the entry's size bytes

// Writes the lowest byte first: 118 in 4 bytes becomes 0x76, 0, 0, 0.
void appendLittleEndian(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray makeWindowsIcon(const QList<QImage>& images) {
  QList<QByteArray> encoded;
  for (const QImage& image : images) {
    if (image.width() != image.height() || image.width() < 1 || image.width() > kLargestSide)
      return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 0))
      return {};
    encoded.append(png);
  }
  QByteArray file;
  appendLittleEndian(file, 0, 2);
  appendLittleEndian(file, 1, 2);
  appendLittleEndian(file, static_cast<quint32>(images.size()), 2);
  // Image data starts after header and directory: with seven images the first PNG is at 6 + 16 × 7
  // = 118, each later one at the previous offset plus its length.
  quint32 offset = static_cast<quint32>(kHeaderSize + kDirectoryEntry * images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    // The one-byte size field holds 0 to 255, so a 256-pixel side is written as 0.
    const int side = images[i].width() == kLargestSide ? 0 : images[i].width();
    appendLittleEndian(file, static_cast<quint32>(side), 1);  // width
    appendLittleEndian(file, static_cast<quint32>(side), 1);  // height
    appendLittleEndian(file, 0, 1);                           // no colour table
    appendLittleEndian(file, 0, 1);                           // reserved
    appendLittleEndian(file, 1, 2);                           // colour planes
    appendLittleEndian(file, 32, 2);                          // bits per pixel
    appendLittleEndian(file, static_cast<quint32>(encoded[i].size()), 4);
    appendLittleEndian(file, offset, 4);
    offset += static_cast<quint32>(encoded[i].size());
  }
  for (const QByteArray& png : encoded)
    file.append(png);
  return file;
}

}  // namespace artwork
