// Writes Trimwerk's bitmaps and icons as PNG files, and the desktop's icons as PNG and SVG:
//   trimwerk-artwork OUTPUT_FOLDER [--desktop-icons FOLDER] [--mockup FILE] [--icon-sheet FILE]
// The same program on the same libraries writes the same bytes on every run.
#include <QDir>
#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgGenerator>
#include <cstdio>

#include "artwork_colours.h"
#include "background.h"
#include "fonts.h"
#include "icons.h"
#include "logo.h"
#include "mockup.h"
#include "windows_icon.h"

namespace {

// PNG quality 0 asks Qt for the strongest compression.
constexpr int kPngBestCompression = 0;

void printError(const QString& message) {
  std::fprintf(stderr, "trimwerk-artwork: %s\n", qPrintable(message));
}

bool savePng(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG", kPngBestCompression)) {
    printError(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
  return true;
}

// Writes the scalable icon as SVG. Result: false after reporting the error.
bool saveScalableIcon(const QString& path) {
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(QSize(artwork::kScalableIconSize, artwork::kScalableIconSize));
  generator.setViewBox(QRect(0, 0, artwork::kScalableIconSize, artwork::kScalableIconSize));
  generator.setTitle(QStringLiteral("Trimwerk"));
  generator.setDescription(QStringLiteral("Trimwerk's icon, written by tools/artwork"));
  QPainter painter;
  if (!painter.begin(&generator)) {
    printError(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  artwork::paintScalableIcon(painter);
  if (!painter.end()) {
    printError(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  std::printf("wrote %s (scalable)\n", qPrintable(path));
  return true;
}

// Writes the Windows icon (.ico) with every size Windows shows.
bool saveWindowsIcon(const QString& path) {
  QList<QImage> images;
  for (int size : artwork::kWindowsIconSizes)
    images.append(artwork::makeIcon(size));
  const QByteArray icon = artwork::makeWindowsIcon(images);
  QSaveFile file(path);
  if (icon.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() ||
      !file.commit()) {
    printError(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  std::printf("wrote %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(icon.size()));
  return true;
}

// Writes the icon at every size the desktop's icon theme takes, the scalable icon and the Windows
// icon into `folder` as trimwerk-SIZE.png, trimwerk.svg and trimwerk.ico. Result: false after
// reporting the error.
bool saveDesktopIcons(const QDir& folder) {
  bool ok = true;
  for (int size : artwork::kDesktopIconSizes) {
    ok = ok &&
         savePng(artwork::makeIcon(size), folder.filePath(QString("trimwerk-%1.png").arg(size)));
  }
  return ok && saveScalableIcon(folder.filePath(QStringLiteral("trimwerk.svg"))) &&
         saveWindowsIcon(folder.filePath(QStringLiteral("trimwerk.ico")));
}

// Result: every icon at its own size and enlarged eight times, over the window's background and
// over white, for judging how crisp each size is.
QImage makeIconSheet(const QImage& background) {
  constexpr int kZoom = 8;
  constexpr int kCell = 48 * kZoom + 72;
  QImage sheet(kCell * 3, kCell * 2, QImage::Format_RGB32);
  QPainter painter(&sheet);
  painter.fillRect(QRect(0, 0, sheet.width(), kCell), QBrush(background));
  painter.fillRect(QRect(0, kCell, sheet.width(), kCell), QColor(246, 246, 246));
  for (int row = 0; row < 2; ++row) {
    int column = 0;
    for (int size : artwork::kIconSizes) {
      const QImage icon = artwork::makeIcon(size);
      const QPoint origin(column * kCell + 8, row * kCell + 8);
      painter.drawImage(origin, icon);
      painter.drawImage(QRect(origin + QPoint(0, 56), icon.size() * kZoom), icon);
      ++column;
    }
  }
  return sheet;
}

struct Options {
  QString outputFolder;
  QString desktopIconFolder;
  QString mockupPath;
  QString iconSheetPath;
};

bool parseOptions(const QStringList& args, Options& options) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if ((arg == "--mockup" || arg == "--icon-sheet") && i + 1 < args.size()) {
      (arg == "--mockup" ? options.mockupPath : options.iconSheetPath) = args[++i];
    } else if (arg == "--desktop-icons" && i + 1 < args.size()) {
      options.desktopIconFolder = args[++i];
    } else if (!arg.startsWith("--") && options.outputFolder.isEmpty()) {
      options.outputFolder = arg;
    } else {
      return false;
    }
  }
  return !options.outputFolder.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures are drawn off screen; no display is needed or wanted.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  Options options;
  if (!parseOptions(QCoreApplication::arguments(), options)) {
    printError(QStringLiteral(
        "usage: trimwerk-artwork OUTPUT_FOLDER [--desktop-icons FOLDER] [--mockup FILE] "
        "[--icon-sheet FILE]"));
    return 2;
  }
  const QDir folder(options.outputFolder);
  const QDir desktopIconFolder(options.desktopIconFolder);
  for (const QString& path : {options.outputFolder, options.desktopIconFolder}) {
    if (!path.isEmpty() && !QDir(path).exists()) {
      printError(QStringLiteral("no such folder: %1").arg(path));
      return 1;
    }
  }

  QString fontError;
  const auto fonts = artwork::loadArtworkFonts(fontError);
  if (!fonts) {
    printError(fontError);
    return 1;
  }

  const QImage background = artwork::makeBackground();
  const QImage logo = artwork::makeLogo(*fonts, artwork::averageColour(background));
  bool ok = savePng(background, folder.filePath("background.png")) &&
            savePng(logo, folder.filePath("logo.png"));
  for (int size : artwork::kIconSizes) {
    ok = ok && savePng(artwork::makeIcon(size), folder.filePath(QString("icon-%1.png").arg(size)));
  }
  if (ok && !options.desktopIconFolder.isEmpty()) {
    ok = saveDesktopIcons(desktopIconFolder);
  }
  if (ok && !options.mockupPath.isEmpty()) {
    ok = savePng(artwork::makeMockup(background, logo, *fonts), options.mockupPath);
  }
  if (ok && !options.iconSheetPath.isEmpty()) {
    ok = savePng(makeIconSheet(background), options.iconSheetPath);
  }
  return ok ? 0 : 1;
}
