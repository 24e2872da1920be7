// The window as the program builds it, the client area in its frame (menus, status bar), wired to
// the link and the simulated adapter as the program wires them. Message boxes and questions are
// recorded instead of shown, dialogs and file choices are handled by the test, pauses are counted,
// never slept. Each test keeps its files (backups among them) in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>


#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/link_context.h"
#include "sim/demo_presets.h"
#include "sim/simulated_hid_transport.h"
#include "support/qt_print.h"
#include "support/test_files.h"
#include "ui/qt/main_window.h"

namespace trimwerk::testing {

struct ShownMessage {
  bool ownedByWindow;  // shown over the window rather than on its own
  std::u16string caption;
  std::u16string text;
  link::MessageIcon icon;
};

class WindowFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAdapterPath = "/dev/hidraw3";

  explicit WindowFixture(res::Language language = res::Language::English) : strings(language) {}

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = makeTempFolder(folderPrefix("trimwerk-window-", *info));
    ASSERT_FALSE(folder.empty());
    state.backupFolder = folder / "backups";
    frame = std::make_unique<ui::qt::MainWindow>(state, strings);
    clientArea = &frame->clientArea();
    clientArea->setMessagePresenter([this](QWidget* owner, const std::u16string& caption,
                                           const std::u16string& text, link::MessageIcon icon) {
      messages.push_back({owner == clientArea, caption, text, icon});
    });
    // The answers the test gave, in turn; a question nobody answers is closed: the answer that
    // changes nothing.
    clientArea->setQuestionPresenter(
        [this](QWidget*, const std::u16string&, const std::u16string& text,
               const std::vector<std::u16string>& offered, int dismissAnswer) {
          questions.push_back(text);
          offeredAnswers.push_back(offered);
          dismissAnswers.push_back(dismissAnswer);
          if (answers.empty())
            return -1;
          const int answer = answers.front();
          answers.erase(answers.begin());
          return answer;
        });
    frame->setFileChooser(
        [this](QWidget*, ui::qt::MainWindow::FileQuestion, const QString&) { return chosenFile; });
    frame->setDialogRunner([this](QDialog& dialog) {
      ++dialogsRun;
      if (onDialog)
        onDialog(dialog);
    });
    link = std::make_unique<link::LinkContext>(
        link::LinkContext{state,
                          transport,
                          *clientArea,
                          strings,
                          [this](std::chrono::milliseconds d) { pauses.push_back(d); },
                          {}});
    clientArea->setLink(link.get());
  }

  void TearDown() override {
    teardownLink(*link);
    frame.reset();
    std::filesystem::remove_all(folder);
  }

  // Plugs in an adapter with `adapter` behind it and runs the start-up connection.
  void connectTo(const sim::SimulatedAdapter& adapter) {
    sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);
    device.adapter = adapter;
    transport.plug(std::move(device));
    startupConnect(*link);
  }

  // The same with the demonstration preset `preset` behind the adapter.
  void connectTo(const char* preset) {
    const std::optional<sim::SimulatedAdapter> behind = sim::demoPreset(preset);
    ASSERT_TRUE(behind) << preset;
    connectTo(*behind);
  }

  sim::SimulatedAdapter& adapter() { return transport.find(kAdapterPath)->adapter; }

  void showActive() {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }

  template <typename Widget = QWidget>
  Widget* control(int id) {
    auto* widget = qobject_cast<Widget*>(clientArea->control(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
  }

  QString textOf(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(clientArea->control(id)))
      return edit->text();
    if (auto* label = qobject_cast<QLabel*>(clientArea->control(id)))
      return label->text();
    return {};
  }

  // Enters a field, types `typed`, and leaves it by focusing "Store adjustments".
  void typeInto(int id, const QString& typed) {
    QWidget* field = control(id);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, typed);
    control(1034)->setFocus(Qt::MouseFocusReason);
  }

  void trigger(ui::qt::MainWindow::Command command) {
    QAction* action = frame->action(command);
    ASSERT_NE(action, nullptr);
    action->trigger();
  }

  // The command codes the program sent since the last clearLog().
  std::vector<int> sentCommands() const {
    std::vector<int> codes;
    for (const auto& entry : transport.log())
      if (entry.direction == sim::ReportDirection::ToDevice)
        codes.push_back(entry.bytes.at(1));
    return codes;
  }

  link::ProgramState state;
  sim::SimulatedHidTransport transport;
  res::StringTable strings;
  std::filesystem::path folder;
  std::vector<std::chrono::milliseconds> pauses;
  std::vector<ShownMessage> messages;
  std::vector<std::u16string> questions;
  std::vector<std::vector<std::u16string>> offeredAnswers;
  std::vector<int> dismissAnswers;  // the answer Escape and the close button give, per question
  std::vector<int> answers;         // to the questions, in turn; -1 (closed) once used up
  QString chosenFile;               // what the file chooser answers
  std::function<void(QDialog&)> onDialog;
  int dialogsRun = 0;
  std::unique_ptr<ui::qt::MainWindow> frame;
  ui::qt::ClientArea* clientArea = nullptr;  // the frame's
  std::unique_ptr<link::LinkContext> link;
};

}  // namespace trimwerk::testing
