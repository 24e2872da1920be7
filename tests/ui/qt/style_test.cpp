// The styles the program draws with: Fusion unless the user names another installed style, and
// the client area's own frames over whichever it is. Windows and Fusion are built into Qt.
#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>

#include <optional>

#include "ui/qt/application_style.h"
#include "ui/qt/window_style.h"

namespace trimwerk::testing {
namespace {

struct StyleCase {
  std::optional<QString> option;  // -style
  QString environment;            // QT_STYLE_OVERRIDE
  QString drawnWith;
};

TEST(ApplicationStyle, FusionUnlessTheUserNamesAnInstalledStyle) {
  const StyleCase cases[] = {
      {std::nullopt, "", "Fusion"},
      {"windows", "", "Windows"},
      {"WINDOWS", "", "Windows"},
      {"Fusion", "windows", "Fusion"},  // the command line before the environment
      {std::nullopt, "windows", "Windows"},
      {std::nullopt, "motif", "Fusion"},  // not installed
      {"motif", "windows", "Windows"},
      {"", "", "Fusion"},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(ui::qt::applicationStyleName(c.option, c.environment), c.drawnWith)
        << c.option.value_or("(none)").toStdString() << " / " << c.environment.toStdString();
  }
}

TEST(ApplicationStyle, InstalledNamesAreFoundInAnyCase) {
  EXPECT_EQ(ui::qt::installedStyleName("fusion"), "Fusion");
  EXPECT_EQ(ui::qt::installedStyleName("Windows"), "Windows");
  EXPECT_EQ(ui::qt::installedStyleName("motif"), std::nullopt);
  EXPECT_EQ(ui::qt::installedStyleName(""), std::nullopt);
}

// The application's style for the duration of a test, then Fusion again, as the tests run with.
class ApplicationStyleAs {
 public:
  explicit ApplicationStyleAs(const QString& name) { QApplication::setStyle(name); }
  ~ApplicationStyleAs() { QApplication::setStyle(QString::fromLatin1(ui::qt::kDefaultStyleName)); }
};

// The client area's frames are drawn over a style of the application's kind, so that a style
// the user chose reaches every control but the frames of fields and group boxes.
TEST(WindowStyleTest, DrawsOverAStyleOfTheApplicationsKind) {
  for (const char* name : {"Windows", "Fusion"}) {
    const ApplicationStyleAs chosen(QString::fromLatin1(name));
    ui::qt::WindowStyle style;
    ASSERT_NE(style.baseStyle(), nullptr);
    EXPECT_EQ(style.baseStyle()->name().compare(QString::fromLatin1(name), Qt::CaseInsensitive), 0)
        << name << ": " << style.baseStyle()->name().toStdString();
    EXPECT_NE(style.baseStyle(), QApplication::style()) << "a style of its own to own";
  }
}

}  // namespace
}  // namespace trimwerk::testing
