#include <QLabel>
#include <QPainter>

#include "ui/qt/artwork.h"
#include "ui/qt/colour_key.h"
#include "ui/qt/picture_bands.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

class Painting : public WindowFixture {};

// The pictures as their PNGs hold them, for comparing with what the program packed and paints:
// the tiled background, 1200 x 750, and the logo, 268 x 92, with its pure green made transparent.
QImage sourceBackground() {
  return QImage(QStringLiteral(TRIMWERK_SOURCE_IMAGE_DIR "/background.png"));
}
QImage sourceLogo() {
  return ui::qt::withColourKey(QImage(QStringLiteral(TRIMWERK_SOURCE_IMAGE_DIR "/logo.png")),
                               qRgb(0, 255, 0));
}

// The field's frame style may tint the pattern by a shade; a plain fill would differ far more.
bool showsPattern(QRgb shown, QRgb pattern) {
  return std::abs(qRed(shown) - qRed(pattern)) <= 4 &&
         std::abs(qGreen(shown) - qGreen(pattern)) <= 4 &&
         std::abs(qBlue(shown) - qBlue(pattern)) <= 4;
}

QColor labelText(QLabel* label) {
  return label->palette().color(QPalette::WindowText);
}

TEST_F(Painting, OptionAndFirmwareLabelsAreGreyOnlyWithoutASession) {
  const QColor grey(150, 150, 150), white(255, 255, 255);
  const std::vector<int> greyWithoutSession = {201, 202, 203, 204, 205, 224,
                                               225, 226, 227, 228, 229};
  clientArea->refreshView();
  for (int id : greyWithoutSession)
    EXPECT_EQ(labelText(control<QLabel>(id)), grey) << id;
  for (int id : {200, 206, 207, 212, 216, 223})
    EXPECT_EQ(labelText(control<QLabel>(id)), white) << id;

  connectTo(sim::sampleAdapter());
  for (int id : greyWithoutSession)
    EXPECT_EQ(labelText(control<QLabel>(id)), white) << id;
}

TEST_F(Painting, LogoStandsTopRightOverThePatternWithoutItsGreenKey) {
  showActive();
  const QImage shot = clientArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(920, 648));
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      ASSERT_NE(shot.pixel(x, y) & 0xFFFFFF, 0x00FF00u) << "pure green at " << x << "," << y;

  // Where the logo's key is transparent, the pattern shows; the rest of the logo covers it.
  const QImage logo = sourceLogo();
  const QImage pattern = sourceBackground().convertToFormat(QImage::Format_RGB32);
  const QPoint origin(920 - 268 - 10, 20);
  int covered = 0, seeThrough = 0;
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x) {
      const QPoint at = origin + QPoint(x, y);
      const bool matchesPattern = shot.pixel(at) == pattern.pixel(at);
      if (qAlpha(logo.pixel(x, y)) == 0) {
        seeThrough += matchesPattern;
        EXPECT_TRUE(matchesPattern) << x << "," << y;
        if (!matchesPattern)
          return;
      } else {
        covered += !matchesPattern;
      }
    }
  }
  EXPECT_GT(seeThrough, 1000);
  EXPECT_GT(covered, 1000);
}

TEST_F(Painting, FieldsAndLabelsShowThePatternBehindThem) {
  connectTo(sim::sampleAdapter());
  showActive();
  const QImage shot = clientArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage pattern = sourceBackground().convertToFormat(QImage::Format_RGB32);
  // Inside field 1026 (510, 565, 80 x 25), away from its frame and its right-aligned text, and
  // inside label 216, right of its text.
  for (const QPoint at : {QPoint(515, 577), QPoint(513, 568), QPoint(490, 570)})
    EXPECT_TRUE(showsPattern(shot.pixel(at), pattern.pixel(at))) << at.x() << "," << at.y();
}

// A field's 1-pixel frame: light grey-blue, bright blue while it has the keyboard focus, dark
// while disabled. Field 1026 stands at (510, 565), 80 x 25.
TEST_F(Painting, FieldFrameShowsFocusAndDisabledState) {
  connectTo(sim::sampleAdapter());
  showActive();
  QWidget* field = control(1026);
  const auto frameAt = [this](QPoint at) {
    return QColor(clientArea->grab().toImage().pixel(at)).toRgb();
  };
  for (const QPoint at : {QPoint(550, 565), QPoint(510, 577), QPoint(589, 577), QPoint(550, 589)})
    EXPECT_EQ(frameAt(at), QColor(92, 101, 116)) << at.x() << "," << at.y();

  field->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(frameAt(QPoint(550, 565)), QColor(96, 164, 224));

  control(1034)->setFocus(Qt::MouseFocusReason);
  field->setEnabled(false);
  EXPECT_EQ(frameAt(QPoint(550, 565)), QColor(58, 64, 74));
  EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Text), QColor(112, 117, 126));
}

// A 4 x 3 indexed picture in bands of 2 lines (the second band holds 1 line), painted in part on
// a white target. An index beyond the colour table shows black; a damaged band is left out.
class PictureBandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage picture(4, 3, QImage::Format_Indexed8);
    const uchar indices[3][4] = {{0, 1, 0, 1}, {1, 0, 7, 0}, {0, 0, 1, 1}};
    for (int y = 0; y < 3; ++y)
      std::copy_n(indices[y], 4, picture.scanLine(y));
    packed = ui::qt::packPictureBands(picture, 2);
    ASSERT_EQ(packed.bandEnds.size(), 2);
    data.width = 4;
    data.height = 3;
    data.bandLines = 2;
    data.colours = colours;
    data.colourCount = 2;
    data.bands = reinterpret_cast<const unsigned char*>(packed.bands.constData());
    data.bandsSize = static_cast<unsigned int>(packed.bands.size());
    data.bandEnds = packed.bandEnds.constData();
    data.bandCount = 2;
  }

  QImage paintPart(const ui::qt::PictureBands& bands, QRect area) {
    QImage target(5, 4, QImage::Format_RGB32);
    target.fill(w);
    QPainter painter(&target);
    bands.paint(painter, area);
    return target;
  }

  static void expectPixels(const QImage& shown, const QRgb (&expected)[4][5]) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(shown.pixel(x, y), expected[y][x]) << x << "," << y;
  }

  const unsigned int colours[2] = {qRgb(10, 20, 30), qRgb(200, 100, 50)};
  const QRgb w = qRgb(255, 255, 255), a = qRgb(10, 20, 30), b = qRgb(200, 100, 50),
             black = qRgb(0, 0, 0);
  ui::qt::PackedBands packed;
  ui::qt::PictureBandsData data;
};

TEST_F(PictureBandsTest, PartIsPaintedInPlaceAcrossBands) {
  // (1, 1) to (3, 2) of the picture; the area reaches below it.
  const QRgb expected[4][5] = {
      {w, w, w, w, w}, {w, a, black, a, w}, {w, a, b, b, w}, {w, w, w, w, w}};
  expectPixels(paintPart(ui::qt::PictureBands(data), QRect(1, 1, 3, 5)), expected);
}

TEST_F(PictureBandsTest, DamagedBandIsLeftOutAndTheRestPainted) {
  QByteArray damaged = packed.bands;
  damaged[4] = 0;  // the first band's stream header (after its 4-byte length)
  data.bands = reinterpret_cast<const unsigned char*>(damaged.constData());
  const QRgb expected[4][5] = {{w, w, w, w, w}, {w, w, w, w, w}, {a, a, b, b, w}, {w, w, w, w, w}};
  expectPixels(paintPart(ui::qt::PictureBands(data), QRect(0, 0, 4, 3)), expected);

  // A band said to end beyond the data is not read at all.
  data.bands = reinterpret_cast<const unsigned char*>(packed.bands.constData());
  data.bandsSize = packed.bandEnds[1] - 1;
  const QRgb onlyFirst[4][5] = {
      {a, b, a, b, w}, {b, a, black, a, w}, {w, w, w, w, w}, {w, w, w, w, w}};
  expectPixels(paintPart(ui::qt::PictureBands(data), QRect(0, 0, 4, 3)), onlyFirst);
}

TEST(Artwork, ColourKeyClearsOnlyTheExactKey) {
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(0, 255, 0));
  image.setPixel(1, 0, qRgb(1, 255, 0));
  image.setPixel(2, 0, qRgb(0, 254, 0));
  const QImage keyed = ui::qt::withColourKey(image, qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
  EXPECT_EQ(keyed.pixel(1, 0), qRgb(1, 255, 0));
  EXPECT_EQ(keyed.pixel(2, 0), qRgb(0, 254, 0));
  EXPECT_EQ(sourceBackground().size(), QSize(1200, 750));
  EXPECT_EQ(sourceLogo().size(), QSize(268, 92));
}

// The pictures packed when the program is built are the PNGs' pixels: the pattern's part the
// client area shows, and the logo with its key cleared, both ready to paint.
TEST(Artwork, PackedPicturesAreThePngsPixels) {
  const ui::qt::WindowArtwork packed = ui::qt::loadWindowArtwork();
  ASSERT_EQ(packed.background.size(), QSize(920, 648));
  const QImage pattern = sourceBackground().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(packed.background.toImage() == pattern.copy(0, 0, 920, 648));

  ASSERT_EQ(packed.logo.size(), QSize(268, 92));
  EXPECT_EQ(packed.logo.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_TRUE(packed.logo == sourceLogo().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  EXPECT_EQ(qAlpha(packed.logo.pixel(0, 0)), 0);  // the logo's corner is keyed out

  QList<QSize> iconSizes = ui::qt::applicationIcon().availableSizes();
  std::sort(iconSizes.begin(), iconSizes.end(),
            [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(iconSizes, QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

}  // namespace
}  // namespace trimwerk::testing
