// The window's client area, rendered offscreen, against pictures of it kept with the tests: the
// frames and colours of fields and group boxes, disabled fields, group titles, fonts and artwork
// must look as they did when the pictures were taken. Text may be rasterised a shade differently,
// so a pixel counts as changed only beyond a small difference, and a handful of changed pixels
// are let through.
//
// To take the pictures anew (only when the window is meant to look different), run
//   TRIMWERK_WRITE_REFERENCE_IMAGES=/some/folder build/debug/tests/ui/qt/ui_qt_tests
//     --gtest_filter='*ReferenceImage*'
// and copy the PNGs it writes into tests/ui/qt/reference/. A failing comparison writes the
// rendered picture there too, for a look.
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "sim/demo_presets.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

// A channel may differ this much (anti-aliased glyph edges); more makes the pixel a changed one.
constexpr int kChannelTolerance = 24;
// Changed pixels let through in the 920 x 648 picture. A field whose frame changes colour alone
// changes about 200.
constexpr int kChangedPixelsAllowed = 60;

struct Difference {
  int changedPixels = 0;
  QRect where;  // the smallest rectangle holding every changed pixel
};

Difference compare(const QImage& shown, const QImage& reference) {
  Difference difference;
  for (int y = 0; y < shown.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      const int most =
          std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                    std::abs(qBlue(a[x]) - qBlue(b[x]))});
      if (most > kChannelTolerance) {
        ++difference.changedPixels;
        difference.where |= QRect(x, y, 1, 1);
      }
    }
  }
  return difference;
}

std::optional<QDir> writeFolder() {
  const QString folder = qEnvironmentVariable("TRIMWERK_WRITE_REFERENCE_IMAGES");
  if (folder.isEmpty() || !QDir().mkpath(folder))
    return std::nullopt;
  return QDir(folder);
}

struct Scene {
  const char* name;        // the picture is reference/<name>.png
  const char* demoPreset;  // the ESC behind the adapter; null for no adapter at all
};

void PrintTo(const Scene& scene, std::ostream* out) {
  *out << scene.name;
}

class ReferenceImage : public WindowFixture, public ::testing::WithParamInterface<Scene> {};

// Compares `shown` with reference/<name>.png (and writes it where the environment asks).
void expectLooksAsInThePicture(const QImage& shown, const char* name) {
  const QString file = QStringLiteral("%1.png").arg(QLatin1String(name));

  const std::optional<QDir> folder = writeFolder();
  if (folder) {
    ASSERT_TRUE(shown.save(folder->filePath(file))) << folder->filePath(file).toStdString();
  }

  const QString referencePath = QDir(QStringLiteral(TRIMWERK_REFERENCE_IMAGE_DIR)).filePath(file);
  const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull()) << "no reference picture " << referencePath.toStdString();
  ASSERT_EQ(shown.size(), reference.size());
  const Difference difference = compare(shown, reference);
  EXPECT_LE(difference.changedPixels, kChangedPixelsAllowed)
      << "changed pixels within x " << difference.where.left() << ".." << difference.where.right()
      << ", y " << difference.where.top() << ".." << difference.where.bottom()
      << (folder ? "" : " (set TRIMWERK_WRITE_REFERENCE_IMAGES to a folder to see the picture)");
}

// The client area as the program shows it, in the frame with its menu and status bars: the frame
// changes none of its pixels.
TEST_P(ReferenceImage, ClientAreaLooksAsInThePicture) {
  const Scene scene = GetParam();
  if (scene.demoPreset)
    connectTo(scene.demoPreset);
  else
    clientArea->refreshView();
  showActive();
  ASSERT_EQ(clientArea->parentWidget(), frame.get());
  EXPECT_EQ(clientArea->size(), QSize(920, 648));
  expectLooksAsInThePicture(clientArea->grab().toImage().convertToFormat(QImage::Format_RGB32),
                            scene.name);
}

// Without an adapter (grey labels, empty fields), with an extended-block TALON (every field
// filled in) and with an ORCA (the fields it lacks disabled).
const auto kScenes = ::testing::Values(Scene{"no-adapter", nullptr},
                                       Scene{"talon-ext", "talon-ext"}, Scene{"orca", "orca"});

std::string sceneName(const ::testing::TestParamInfo<Scene>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImage, kScenes, sceneName);

}  // namespace
}  // namespace trimwerk::testing
