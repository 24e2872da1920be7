// The program itself (trimwerk, trimwerk.exe under wine) takes a screenshot of its window with a
// demonstration TALON, and every control is where the layout table puts it. Fonts differ between
// systems (wine's are not Linux's), so this compares no pixels of text: it finds the client area
// in the picture by its background, then checks that nothing but the background shows outside the
// controls' rectangles (a control drawn elsewhere, or one that should be hidden, shows there), and
// that each control that shows draws up to the edges its rectangle gives, and that every field
// shows its value inside its frame.
//
// The program draws on the offscreen platform unless TRIMWERK_TEST_PROGRAM_PLATFORM names another
// (scripts/test-windows.sh runs this once more on a virtual display with "windows", the platform
// a Windows user's window is drawn by).
#include <gtest/gtest.h>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "ui/control_layout.h"
#include "ui/qt/artwork.h"

namespace trimwerk::testing {
namespace {

using ui::ControlKind;

// The client area and where the logo sits in it (right margin 10, top 20).
constexpr int kClientWidth = 920;
constexpr int kClientHeight = 648;
constexpr int kLogoRightMargin = 10;
constexpr int kLogoTop = 20;
// A channel may differ this much from the background and still count as background.
constexpr int kChannelTolerance = 24;
// A group box draws its title in its top band and its frame along the other edges.
constexpr int kGroupTitleBand = 24;
constexpr int kGroupFrameBand = 3;
// How far (pixels) the drawn part may stay inside an edge of the control's rectangle.
constexpr int kFrameSlack = 2;
constexpr int kTextSlack = 5;
constexpr int kIndicatorSlack = 7;
// A field's frame and the padding inside it, which its text keeps clear of.
constexpr int kFieldInset = 3;

bool differs(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))}) > kChannelTolerance;
}

// The window's client area without controls: the background pattern and the logo.
QImage bareClientArea() {
  const ui::qt::WindowArtwork artwork = ui::qt::loadWindowArtwork();
  QImage bare = artwork.background.toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(bare.size(), QSize(kClientWidth, kClientHeight));
  return bare;
}

QRect logoRect() {
  const QImage logo = ui::qt::loadWindowArtwork().logo;
  return {kClientWidth - logo.width() - kLogoRightMargin, kLogoTop, logo.width(), logo.height()};
}

// Where the client area's top-left corner is in `shot`: the offset at which the strips around the
// controls (left, right, top and bottom margins, 10 and 8 pixels wide) match the background best.
QPoint findClientArea(const QImage& shot, const QImage& bare) {
  QPoint best(-1, -1);
  int fewest = std::numeric_limits<int>::max();
  const QRegion strips = QRegion(0, 0, 10, kClientHeight) + QRegion(910, 0, 10, kClientHeight) +
                         QRegion(0, 0, kClientWidth, 10) + QRegion(0, 640, kClientWidth, 8);
  for (int dy = 0; dy + kClientHeight <= shot.height(); ++dy) {
    for (int dx = 0; dx + kClientWidth <= shot.width(); ++dx) {
      int changed = 0;
      for (const QRect& strip : strips) {
        for (int y = strip.top(); y <= strip.bottom() && changed < fewest; y += 2) {
          for (int x = strip.left(); x <= strip.right(); x += 2)
            changed += differs(shot.pixel(dx + x, dy + y), bare.pixel(x, y)) ? 1 : 0;
        }
      }
      if (changed < fewest) {
        fewest = changed;
        best = QPoint(dx, dy);
      }
    }
  }
  return best;
}

// The smallest rectangle holding every pixel inside `area` that is not background.
QRect drawnPart(const QImage& client, const QImage& bare, const QRect& area) {
  QRect drawn;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (differs(client.pixel(x, y), bare.pixel(x, y)))
        drawn |= QRect(x, y, 1, 1);
    }
  }
  return drawn;
}

// Where a control of `kind` may draw: all its rectangle, but of a group box only the title band
// and the frame (its inside belongs to the controls in it).
QRegion drawingArea(const ui::ControlRow& row) {
  const QRect rect(row.x, row.y, row.width, row.height);
  if (row.kind != ControlKind::GroupBox)
    return rect;
  return QRegion(rect) - rect.adjusted(kGroupFrameBand, kGroupTitleBand, -kGroupFrameBand,
                                       -kGroupFrameBand);
}

std::string describe(const ui::ControlRow& row, const QRect& drawn) {
  return "control " + std::to_string(row.id) + " at " + std::to_string(row.x) + "," +
         std::to_string(row.y) + " " + std::to_string(row.width) + "x" +
         std::to_string(row.height) + " drew " + std::to_string(drawn.x()) + "," +
         std::to_string(drawn.y()) + " " + std::to_string(drawn.width()) + "x" +
         std::to_string(drawn.height());
}

// Each kind draws up to these edges of its rectangle: a frame all round (a drop-down list's
// rectangle also holds its list, so not the bottom), text from the left or to the right, a check
// box's or radio button's indicator at the left.
void expectDrawnToItsEdges(const ui::ControlRow& row, const QRect& drawn) {
  const QRect rect(row.x, row.y, row.width, row.height);
  const std::string what = describe(row, drawn);
  ASSERT_FALSE(drawn.isEmpty()) << what << ": nothing drawn";
  const int left = drawn.left() - rect.left();
  const int right = rect.right() - drawn.right();
  const int top = drawn.top() - rect.top();
  const int bottom = rect.bottom() - drawn.bottom();
  switch (row.kind) {
    case ControlKind::DigitEdit:
    case ControlKind::TextEdit:
    case ControlKind::PushButton:
    case ControlKind::UpDown:
      EXPECT_LE(left, kFrameSlack) << what;
      EXPECT_LE(right, kFrameSlack) << what;
      EXPECT_LE(top, kFrameSlack) << what;
      EXPECT_LE(bottom, kFrameSlack) << what;
      break;
    case ControlKind::DropDownList:
    case ControlKind::DropDownListWithStrings:
      EXPECT_LE(left, kFrameSlack) << what;
      EXPECT_LE(right, kFrameSlack) << what;
      EXPECT_LE(top, kFrameSlack) << what;
      break;
    case ControlKind::GroupBox:
      EXPECT_LE(left, kFrameSlack) << what;
      EXPECT_LE(right, kFrameSlack) << what;
      EXPECT_LE(top, kTextSlack) << what;
      EXPECT_LE(bottom, kFrameSlack) << what;
      break;
    case ControlKind::Label:
      EXPECT_LE(left, kTextSlack) << what;
      break;
    case ControlKind::ValueLabel:
      EXPECT_LE(right, kTextSlack) << what;
      break;
    case ControlKind::CheckBox:
    case ControlKind::FirstRadio:
    case ControlKind::Radio:
      EXPECT_LE(left, kIndicatorSlack) << what;
      break;
    case ControlKind::HiddenLabel:
    case ControlKind::HiddenCheckBox:
      break;
  }
}

// Every field of the demonstration TALON holds a value, so something shows inside each frame.
void expectValueInside(const ui::ControlRow& row, const QImage& client, const QImage& bare) {
  if (row.kind != ControlKind::DigitEdit && row.kind != ControlKind::TextEdit)
    return;
  const QRect inside =
      QRect(row.x, row.y, row.width, row.height).adjusted(kFieldInset, kFieldInset, -kFieldInset,
                                                          -kFieldInset);
  EXPECT_FALSE(drawnPart(client, bare, inside).isEmpty())
      << "field " << row.id << " at " << row.x << "," << row.y << " shows no value";
}

QString programPlatform() {
  const QString asked = qEnvironmentVariable("TRIMWERK_TEST_PROGRAM_PLATFORM");
  return asked.isEmpty() ? QStringLiteral("offscreen") : asked;
}

TEST(ProgramScreenshot, ShowsEveryControlWhereTheLayoutTablePutsIt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString shotFile = folder.filePath(QStringLiteral("talon-ext.png"));
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), programPlatform());
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TRIMWERK_PROGRAM),
                {QStringLiteral("--demo"), QStringLiteral("talon-ext"),
                 QStringLiteral("--backup-dir"), folder.filePath(QStringLiteral("backups")),
                 QStringLiteral("--screenshot"), shotFile});
  ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
  ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  const QImage shot = QImage(shotFile).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull()) << "no picture in " << shotFile.toStdString();
  ASSERT_GE(shot.width(), kClientWidth);
  ASSERT_GE(shot.height(), kClientHeight);
  const QImage bare = bareClientArea();
  const QPoint origin = findClientArea(shot, bare);
  const QImage client = shot.copy(QRect(origin, QSize(kClientWidth, kClientHeight)));

  // The demonstration TALON's extended block shows every control the table makes visible.
  QRegion drawing(logoRect());
  for (const ui::ControlRow& row : ui::controlLayout()) {
    if (!ui::isVisibleKind(row.kind))
      continue;
    drawing += drawingArea(row);
    const QRect drawn = drawnPart(client, bare, QRect(row.x, row.y, row.width, row.height));
    expectDrawnToItsEdges(row, drawn);
    expectValueInside(row, client, bare);
  }

  // Outside the controls (and the logo), the background alone.
  const QRegion outside = QRegion(0, 0, kClientWidth, kClientHeight) - drawing;
  int foreign = 0;
  QRect where;
  for (const QRect& rect : outside) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        if (differs(client.pixel(x, y), bare.pixel(x, y))) {
          ++foreign;
          where |= QRect(x, y, 1, 1);
        }
      }
    }
  }
  EXPECT_EQ(foreign, 0) << "drawn outside every control's rectangle, within " << where.x() << ","
                        << where.y() << " " << where.width() << "x" << where.height()
                        << " of the client area at " << origin.x() << "," << origin.y();
}

}  // namespace
}  // namespace trimwerk::testing
