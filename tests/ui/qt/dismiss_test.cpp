// Every question, box and dialog of the program is left with Escape or with the close button of
// its title bar, and either gives the answer that changes nothing: "Not now", "Keep my changes",
// "Stay", "Cancel". Shown as the program shows them (real Qt boxes and dialogs, offscreen), left by
// a user who presses Escape or closes the window.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <string>

#include "params/checksum.h"
#include "support/modal_leaver.h"
#include "ui/qt/load_defaults_dialog.h"
#include "ui/qt/message_box.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

using Command = ui::qt::MainWindow::Command;

class Dismissing;

struct DismissCase {
  const char* name;
  std::function<void(Dismissing&)> prepare;  // up to just before the question
  std::function<void(Dismissing&)> ask;      // what opens it
  int windows;                               // the modal windows the user leaves
  std::function<void(Dismissing&)> check;    // nothing changed
};

class Dismissing : public WindowFixture {
 public:
  static const std::vector<DismissCase>& cases();

 protected:
  void useRealBoxesAndDialogs() {
    clientArea->setQuestionPresenter(&ui::qt::askQuestionBox);
    clientArea->setMessagePresenter(&ui::qt::showMessageBox);
    clientArea->setDefaultsDialogRunner([this](QWidget* owner) {
      ++defaultsDialogs;
      return ui::qt::runLoadDefaultsDialog(strings.language(), owner);
    });
    frame->setDialogRunner([](QDialog& dialog) { dialog.exec(); });
  }

  void connectTalonWithAChange() {
    connectTo("talon");
    showActive();
    typeInto(1006, "7000");
    ASSERT_TRUE(hasUnstoredChanges(state));
  }

  std::uint16_t becVoltageInEsc() {
    params::EscParameterBlock inEsc;
    std::copy_n(adapter().eeprom.begin(), 80, inEsc.bytes().begin());
    return inEsc.get(params::field::becVoltage);
  }

  std::size_t sentReports() const {
    std::size_t count = 0;
    for (const auto& entry : transport.log())
      count += entry.direction == sim::ReportDirection::ToDevice ? 1 : 0;
    return count;
  }

  // The changes typed stay in the window, still to be stored.
  void changesKept() {
    EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
    EXPECT_TRUE(hasUnstoredChanges(state));
  }

  int defaultsDialogs = 0;
};

const std::vector<DismissCase>& Dismissing::cases() {
  static const std::vector<DismissCase> all = {
      {"CloseWithChangesNotStored", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) { t.frame->close(); }, 1,
       [](Dismissing& t) {
         EXPECT_TRUE(t.frame->isVisible()) << "Stay";
         t.changesKept();
         EXPECT_EQ(t.becVoltageInEsc(), 5600) << "not stored";
       }},
      {"ReadAgainWithChangesNotStored", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) {
         t.transport.clearLog();
         t.trigger(Command::ReadAgain);
       },
       1,
       [](Dismissing& t) {
         EXPECT_EQ(t.sentReports(), 0u) << "Cancel: nothing read";
         t.changesKept();
       }},
      {"KeepOrTakeOnReplug",
       [](Dismissing& t) {
         t.connectTalonWithAChange();
         t.transport.unplug(kAdapterPath);
       },
       [](Dismissing& t) {
         sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);
         device.adapter = *sim::demoPreset("talon");
         t.transport.plug(std::move(device));  // the link connects and reads by itself
       },
       1,
       [](Dismissing& t) {
         EXPECT_TRUE(t.state.session.isOpen());
         t.changesKept();
       }},
      {"RecoveryOfAnErasedEsc", [](Dismissing& t) { t.showActive(); },
       [](Dismissing& t) { t.connectTo("erased"); }, 1,
       [](Dismissing& t) {
         EXPECT_TRUE(t.state.settingsMissing) << "Not now";
         EXPECT_FALSE(t.state.blockValid);
         EXPECT_EQ(t.defaultsDialogs, 0);
       }},
      {"PoleCountError",
       [](Dismissing& t) {
         t.connectTo("talon");
         t.showActive();
       },
       [](Dismissing& t) { t.typeInto(1019, "13"); }, 1,
       [](Dismissing& t) {
         EXPECT_EQ(t.state.block.get(params::field::poleCount), 14);
         EXPECT_EQ(t.textOf(1019), "14");
       }},
      {"LoadDefaultsDialog", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) { EXPECT_FALSE(t.clientArea->loadDefaults()); }, 1,
       [](Dismissing& t) {
         EXPECT_EQ(t.defaultsDialogs, 1);
         t.changesKept();
       }},
      {"KeyboardDialog", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) { t.trigger(Command::Keyboard); }, 1,
       [](Dismissing& t) { t.changesKept(); }},
      {"AboutBox", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) { t.trigger(Command::About); }, 1, [](Dismissing& t) { t.changesKept(); }},
      {"DifferencesDialog", [](Dismissing& t) { t.connectTalonWithAChange(); },
       [](Dismissing& t) { t.trigger(Command::ShowChanges); }, 1,
       [](Dismissing& t) { t.changesKept(); }},
      {"BackupsDialog",
       [](Dismissing& t) {
         t.connectTo("talon");
         t.showActive();
         // One backup to offer: the ESC's settings from before a store.
         t.typeInto(1006, "6000");
         t.clientArea->storeAdjustments();
         t.typeInto(1006, "7000");
       },
       [](Dismissing& t) { t.trigger(Command::Backups); }, 1,
       [](Dismissing& t) {
         t.changesKept();
         EXPECT_FALSE(t.frame->messageText().startsWith("Opened")) << "no backup taken";
       }},
  };
  return all;
}

class EveryQuestion : public Dismissing,
                      public ::testing::WithParamInterface<std::tuple<std::size_t, Leave>> {};

TEST_P(EveryQuestion, IsLeftWithTheAnswerThatChangesNothing) {
  const auto [index, how] = GetParam();
  const DismissCase& c = Dismissing::cases()[index];
  c.prepare(*this);
  useRealBoxesAndDialogs();

  std::vector<std::string> seen;
  ModalLeaver user(how, [&seen](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      seen.push_back(box->text().left(40).toStdString());
    else
      seen.push_back(modal->metaObject()->className());
  });
  c.ask(*this);
  SCOPED_TRACE(::testing::PrintToString(seen));
  EXPECT_FALSE(user.stuck()) << "stayed open after " << leaveName(how);
  EXPECT_EQ(user.left(), c.windows);
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    EscapeAndCloseButton, EveryQuestion,
    ::testing::Combine(::testing::Range<std::size_t>(0, Dismissing::cases().size()),
                       ::testing::Values(Leave::Escape, Leave::CloseButton)),
    [](const auto& info) {
      return std::string(Dismissing::cases()[std::get<0>(info.param)].name) + "_" +
             leaveName(std::get<1>(info.param));
    });

// The question box itself: Escape and the close button give the answer named as the one that
// changes nothing, Enter the first (the default), a click its own.
TEST(QuestionBox, GivesTheNamedAnswerOnEscapeAndClose) {
  const std::vector<std::u16string> answers = {u"Store them", u"Discard them", u"Stay"};
  const struct {
    const char* how;
    std::function<void(QMessageBox&)> act;
    int expected;
  } cases[] = {
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 2},
      {"close button", [](QMessageBox& box) { box.close(); }, 2},
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, 0},
      {"click", [](QMessageBox& box) { box.buttons().at(1)->click(); }, 1},
  };
  for (const auto& c : cases) {
    int ticks = 0;
    bool acted = false;
    bool stuck = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box)
        return;
      if (!acted) {
        acted = true;
        c.act(*box);
      } else if (++ticks == 50) {
        stuck = true;  // still open: ended by force, so that the test fails instead of hanging
        box->done(0);
      }
    });
    user.start(10);
    EXPECT_EQ(ui::qt::askQuestionBox(nullptr, u"ESC settings", u"Question", answers, 2), c.expected)
        << c.how;
    EXPECT_TRUE(acted) << c.how;
    EXPECT_FALSE(stuck) << c.how;
  }
}

}  // namespace
}  // namespace trimwerk::testing
