// main() of the test programs that build Qt widgets: the offscreen platform unless the caller
// chose one, a private runtime folder, and the application object the widgets need.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "ui/qt/application_style.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  // As the program draws when the user names no style.
  QApplication::setStyle(QString::fromLatin1(trimwerk::ui::qt::kDefaultStyleName));
  return RUN_ALL_TESTS();
}
