// The whole program on the offscreen platform against a demonstration preset, with its message
// boxes answered (recorded) by the test and its pauses counted instead of slept. The window is
// built where the program builds it (in the first pause of the start-up, or at once for a message
// that comes sooner); the work queued for the pauses takes no time on their clock.
#pragma once

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTest>


#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/qt_print.h"
#include "support/test_files.h"

namespace trimwerk::testing {

struct RecordedQuestion {
  std::u16string caption;
  std::u16string text;
  std::vector<std::u16string> answers;
  int dismissAnswer = -1;     // what Escape and the close button give
  bool frameVisible = false;  // the window was on the screen when it was asked
};

struct RecordedBox {
  std::u16string caption;
  std::u16string text;
  link::MessageIcon icon;
  QString titleWhenShown;     // the window title while the box was open
  bool frameVisible = false;  // the window was on the screen when the box opened
};

class ProgramFixture : public ::testing::Test {
 private:
  std::filesystem::path testFolder_;

 protected:
  // Every test keeps its backups in a folder of its own.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Not made yet, as a user's backup folder before the first write.
    testFolder_ = makeTempFolder(folderPrefix("trimwerk-backups-", *info));
    ASSERT_FALSE(testFolder_.empty());
    backupFolder = testFolder_ / "backups";
  }
  void TearDown() override { std::filesystem::remove_all(testFolder_); }

  // Builds and starts the program; false (with a test failure) when it could not be built.
  bool startProgram(app::ProgramOptions options, res::Language language = res::Language::English,
                    const std::function<void(app::Program&)>& beforeStart = {},
                    bool activate = true) {
    if (!options.backupDir)
      options.backupDir = QString::fromStdString(backupFolder.string());
    seen.clear();
    firstPaintSeen_ = false;
    auto created = app::Program::create(
        options, app::ProgramEnvironment{
                     language, [this](std::chrono::milliseconds d) { pause(d); }, usbTransport,
                     [this](ui::qt::MainWindow& frame) {
                       seen.push_back(state().session.isOpen() ? "built, adapter open" : "built");
                       QObject::connect(&frame.clientArea(), &ui::qt::ClientArea::painted,
                                        &frame.clientArea(), [this] {
                                          if (!firstPaintSeen_) {
                                            firstPaintSeen_ = true;
                                            seen.push_back("painted");
                                          }
                                        });
                       answerBoxesOf(frame);
                     }});
    if (auto* error = std::get_if<std::string>(&created)) {
      ADD_FAILURE() << "program not built: " << *error;
      return false;
    }
    program = std::move(std::get<std::unique_ptr<app::Program>>(created));
    if (beforeStart)
      beforeStart(*program);
    program->start();
    if (activate) {
      clientArea().activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&clientArea()));
    }
    return true;
  }

  bool startDemo(const char* preset) {
    app::ProgramOptions options;
    options.demoPreset = QString::fromLatin1(preset);
    return startProgram(options);
  }

  ui::qt::ClientArea& clientArea() { return program->clientArea(); }
  link::ProgramState& state() { return program->state(); }
  sim::SimulatedHidTransport& simulator() { return program->demoDevice()->simulator(); }
  sim::SimulatedAdapter& esc() {
    return simulator().find(program->demoDevice()->devicePath())->adapter;
  }

  QString textOf(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(clientArea().control(id)))
      return edit->text();
    if (auto* label = qobject_cast<QLabel*>(clientArea().control(id)))
      return label->text();
    return {};
  }
  bool enabled(int id) { return clientArea().control(id)->isEnabled(); }

  void typeInto(int id, const QString& typed) {
    clientArea().control(id)->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(clientArea().control(id), typed);
    clientArea().control(1034)->setFocus(Qt::MouseFocusReason);
  }

  // The program's pauses between adapter commands: counted, never slept.
  void pause(std::chrono::milliseconds duration) {
    pauses.push_back(duration);
    seen.push_back("pause");
    if (onPause)
      onPause();
  }

  // Boxes and questions of the window are recorded and answered here.
  void answerBoxesOf(ui::qt::MainWindow& frame) {
    frame.clientArea().setMessagePresenter([this, &frame](QWidget*, const std::u16string& caption,
                                                          const std::u16string& text,
                                                          link::MessageIcon icon) {
      boxes.push_back({caption, text, icon, frame.clientArea().windowTitle(), frame.isVisible()});
      seen.push_back(frame.isVisible() ? "message over the window" : "message, no window");
    });
    frame.clientArea().setQuestionPresenter(
        [this, &frame](QWidget*, const std::u16string& caption, const std::u16string& text,
                       const std::vector<std::u16string>& offered, int dismissAnswer) {
          questions.push_back({caption, text, offered, dismissAnswer, frame.isVisible()});
          seen.push_back(frame.isVisible() ? "question over the window" : "question, no window");
          if (answers.empty())
            return -1;
          const int answer = answers.front();
          answers.erase(answers.begin());
          return answer;
        });
  }

  // The window's changes the program saved beside the backups (…-unsaved.json).
  std::vector<std::filesystem::path> unsavedFiles() const {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(backupFolder, error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().filename().string().ends_with("-unsaved.json"))
        found.push_back(it->path());
    }
    return found;
  }

  std::vector<std::chrono::milliseconds> pauses;
  std::function<void()> onPause;  // runs in each pause
  // What the test saw of the last start, in order: "built" (the frame; with the adapter's session
  // open, or not yet or no longer), "pause", the window's first paint ("painted"), and each box
  // and question with whether the window was on the screen then.
  std::vector<std::string> seen;
  bool firstPaintSeen_ = false;
  std::vector<RecordedBox> boxes;
  std::vector<RecordedQuestion> questions;
  std::vector<int> answers;  // to the questions, in turn; -1 (closed) once used up
  std::filesystem::path backupFolder;
  std::unique_ptr<app::Program> program;
  // What the program gets for USB: by default an empty device tree, so that no test ever opens a
  // device node of the machine it runs on. The simulator outlives the program's use of it.
  std::shared_ptr<sim::SimulatedHidTransport> usbDevices =
      std::make_shared<sim::SimulatedHidTransport>();
  std::function<std::unique_ptr<link::HidTransport>()> usbTransport = [devices = usbDevices] {
    return std::unique_ptr<link::HidTransport>(new ForwardingTransport(devices));
  };

 private:
  // Hands everything to a simulator shared with the test.
  class ForwardingTransport final : public link::HidTransport {
   public:
    explicit ForwardingTransport(std::shared_ptr<sim::SimulatedHidTransport> inner)
        : inner_(std::move(inner)) {}
    std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override {
      return inner_->enumerate();
    }
    std::unique_ptr<link::HidDevice> open(const std::string& path) override {
      return inner_->open(path);
    }
    std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink sink) override {
      return inner_->watchDevices(std::move(sink));
    }
    std::uint32_t lastError() const override { return inner_->lastError(); }
    bool lastOpenDenied() const override { return inner_->lastOpenDenied(); }
    bool lastOpenBusy() const override { return inner_->lastOpenBusy(); }

   private:
    std::shared_ptr<sim::SimulatedHidTransport> inner_;
  };
};

}  // namespace trimwerk::testing
