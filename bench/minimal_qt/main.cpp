// The least a Qt Widgets program does to put a window on the screen: the application object, one
// window of the configuration window's size, the event loop. With TRIMWERK_EXIT_AFTER_SHOWN set it
// quits once the window is shown and has painted itself, exactly as the configuration tool does, so
// that the two start-up times can be set side by side.
#include <QApplication>
#include <QWidget>

namespace {

constexpr char kExitAfterShownVariable[] = "TRIMWERK_EXIT_AFTER_SHOWN";
// The configuration window's fixed client size.
constexpr int kWindowWidth = 920;
constexpr int kWindowHeight = 648;

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (qEnvironmentVariableIsSet(kExitAfterShownVariable)) QCoreApplication::exit(0);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Window window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  window.setFixedSize(kWindowWidth, kWindowHeight);
  window.show();
  return QApplication::exec();
}
