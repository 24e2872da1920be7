// The whole program on the offscreen platform against a demonstration preset, with its message
// boxes answered (recorded) by the test and its pauses counted instead of slept.
#pragma once

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/qt_print.h"

namespace trimwerk::testing {

struct RecordedBox {
  std::u16string caption;
  std::u16string text;
  MessageIcon icon;
  QString titleWhenShown;  // the window title while the box was open
};

class ProgramFixture : public ::testing::Test {
 protected:
  // Builds and starts the program; false (with a test failure) when it could not be built.
  bool startProgram(const app::ProgramOptions& options, Language language = Language::English,
                    const std::function<void(app::Program&)>& beforeStart = {},
                    bool activate = true) {
    auto created = app::Program::create(
        options, app::ProgramEnvironment{
                     language, [this](std::chrono::milliseconds d) { pauses.push_back(d); }});
    if (auto* error = std::get_if<std::string>(&created)) {
      ADD_FAILURE() << "program not built: " << *error;
      return false;
    }
    program = std::move(std::get<std::unique_ptr<app::Program>>(created));
    program->window().setMessagePresenter([this](QWidget*, const std::u16string& caption,
                                                 const std::u16string& text, MessageIcon icon) {
      boxes.push_back({caption, text, icon, program->window().windowTitle()});
    });
    if (beforeStart)
      beforeStart(*program);
    program->start();
    if (activate) {
      window().activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    return true;
  }

  bool startDemo(const char* preset) {
    app::ProgramOptions options;
    options.demoPreset = QString::fromLatin1(preset);
    return startProgram(options);
  }

  qt::MainWindow& window() { return program->window(); }
  ProgramState& state() { return program->state(); }
  sim::SimulatedHidTransport& simulator() { return program->demoDevice()->simulator(); }
  sim::SimulatedAdapter& esc() {
    return simulator().find(program->demoDevice()->devicePath())->adapter;
  }

  QString textOf(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(window().control(id)))
      return edit->text();
    if (auto* label = qobject_cast<QLabel*>(window().control(id)))
      return label->text();
    return {};
  }
  bool enabled(int id) { return window().control(id)->isEnabled(); }

  void typeInto(int id, const QString& typed) {
    window().control(id)->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window().control(id), typed);
    window().control(1034)->setFocus(Qt::MouseFocusReason);
  }

  std::vector<std::chrono::milliseconds> pauses;
  std::vector<RecordedBox> boxes;
  std::unique_ptr<app::Program> program;
};

}  // namespace trimwerk::testing
