/*
 * Loads the two DejaVu Sans files into Qt's application font database and returns their family
 * names. It stops at the first file that fails and leaves its message in the caller's error
 * string. makeFont then builds fonts from those families with fixed pixel sizes, no hinting and no
 * fallback to other fonts.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace artwork {
namespace {

// Debian's fonts-dejavu-core puts the faces here.
constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::optional<QString> loadFamily(const char* path, QString& error) {
  const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
  // A negative id means the file could not be added; that case and a file that yields no family
  // are both treated as failure.
  const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    error = QStringLiteral("cannot load font %1 (package fonts-dejavu-core)").arg(path);
    return std::nullopt;
  }
  return families.front();
}

}  // namespace

std::optional<ArtworkFonts> loadArtworkFonts(QString& error) {
  const auto sans = loadFamily(kSansPath, error);
  if (!sans) {
    return std::nullopt;
  }
  // The bold file is tried only after the book file loads, so `error` names only the first file
  // that failed.
  const auto bold = loadFamily(kSansBoldPath, error);
  if (!bold) {
    return std::nullopt;
  }
  return ArtworkFonts{*sans, *bold};
}

QFont makeFont(const QString& family, int pixelSize, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  // NoFontMerging keeps Qt from drawing missing characters with glyphs from other installed fonts.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace artwork
