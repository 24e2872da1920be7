// The fonts the artwork is drawn with, loaded from fixed files so that the pictures do not
// depend on the machine's font configuration.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace artwork {

struct ArtworkFonts {
  QString sansFamily;      // DejaVu Sans, book weight
  QString sansBoldFamily;  // DejaVu Sans, bold weight
};

// Result: the families of the two DejaVu Sans files, or nullopt after writing the missing
// file's name to `error`. Needs a QGuiApplication.
std::optional<ArtworkFonts> loadArtworkFonts(QString& error);

// Result: `family` at `pixelSize` pixels, unhinted, so that outlines are the same everywhere.
QFont makeFont(const QString& family, int pixelSize, bool bold);

}  // namespace artwork
