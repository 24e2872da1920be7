// The least a Qt Widgets program does to put a window on the screen: the application object, one
// window of the configuration window's size, the event loop. With --quit-after-shown it quits once
// the window is shown and has painted itself, exactly as the configuration tool does, so that the
// two start-up times can be set side by side.
#include <QApplication>
#include <QWidget>

namespace {

bool quitAfterShown = false;
// The configuration window's fixed client size.
constexpr int kWindowWidth = 920;
constexpr int kWindowHeight = 648;

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (quitAfterShown) QCoreApplication::exit(0);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quitAfterShown = QCoreApplication::arguments().contains(QStringLiteral("--quit-after-shown"));
  Window window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  window.setFixedSize(kWindowWidth, kWindowHeight);
  window.show();
  return QApplication::exec();
}
