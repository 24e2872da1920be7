// The Qt main window wired to the link and the simulated adapter, as main wires it to the real
// ones. Message boxes are recorded instead of shown; pauses are counted, never slept.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/link_context.h"
#include "sim/simulated_hid_transport.h"
#include "support/qt_print.h"
#include "ui/qt/main_window.h"

namespace trimwerk::testing {

struct ShownMessage {
  bool ownedByWindow;
  std::u16string caption;
  std::u16string text;
  link::MessageIcon icon;
};

class WindowFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAdapterPath = "/dev/hidraw3";

  explicit WindowFixture(res::Language language = res::Language::English) : strings(language) {}

  void SetUp() override {
    // Every test keeps its backups in a folder of its own.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    state.backupFolder = std::filesystem::path(::testing::TempDir()) /
                         (std::string("trimwerk-window-backups-") + info->test_suite_name() + "-" +
                          info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(state.backupFolder);
    window = std::make_unique<ui::qt::MainWindow>(state, strings);
    window->setMessagePresenter([this](QWidget* owner, const std::u16string& caption,
                                       const std::u16string& text, link::MessageIcon icon) {
      shown.push_back({owner == window.get(), caption, text, icon});
    });
    // A question nobody answers is closed: the answer that loses nothing.
    window->setQuestionPresenter([this](QWidget*, const std::u16string&, const std::u16string& text,
                                        const std::vector<std::u16string>&, int) {
      questions.push_back(text);
      return -1;
    });
    link = std::make_unique<link::LinkContext>(
        link::LinkContext{state,
                          transport,
                          *window,
                          strings,
                          [this](std::chrono::milliseconds d) { pauses.push_back(d); },
                          {}});
    window->setLink(link.get());
  }

  void TearDown() override {
    teardownLink(*link);
    window.reset();
    std::filesystem::remove_all(state.backupFolder);
  }

  // Plugs in an adapter with `adapter` behind it and runs the start-up connection.
  void connectTo(const sim::SimulatedAdapter& adapter) {
    sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);
    device.adapter = adapter;
    transport.plug(std::move(device));
    startupConnect(*link);
  }

  sim::SimulatedAdapter& adapter() { return transport.find(kAdapterPath)->adapter; }

  void showActive() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  template <typename Widget = QWidget>
  Widget* control(int id) {
    auto* widget = qobject_cast<Widget*>(window->control(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
  }

  QString textOf(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(window->control(id)))
      return edit->text();
    if (auto* label = qobject_cast<QLabel*>(window->control(id)))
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
  std::vector<std::chrono::milliseconds> pauses;
  std::vector<ShownMessage> shown;
  std::vector<std::u16string> questions;
  std::unique_ptr<ui::qt::MainWindow> window;
  std::unique_ptr<link::LinkContext> link;
};

}  // namespace trimwerk::testing
