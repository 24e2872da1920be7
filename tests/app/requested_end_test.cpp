// The window program asked to end from outside: SIGTERM (a log-out), SIGHUP (its terminal closed),
// SIGINT (Ctrl+C in it) or the desktop session's end. Typed changes not stored in the ESC are kept
// as an "-unsaved" file in the backup folder, the next start names it once, and the event loop
// ends with 128 + the signal's number. During a store the signal waits until its boxes are
// answered. The signals are raised in-process; the program's event loop delivers them.
#include <QTimer>

#include <csignal>

#include "link/message_text.h"
#include "link/signal_hold.h"
#include "program_fixture.h"
#include "settings/settings_file.h"
#include "support/modal_leaver.h"
#include "ui/qt/message_box.h"

namespace trimwerk::testing {
namespace {

constexpr std::u16string_view kNoticeStart =
    u"Trimwerk was last ended without its window being closed (a log-out, a closed terminal) "
    u"while the window held changes not stored in the ESC. They were saved to:\r\n";

class RequestedEnd : public ProgramFixture {
 protected:
  // Runs the program's event loop as main does, and returns the status it ends with; 99 when
  // nothing ended it within five seconds.
  int runEventLoop() {
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(5000);
    return QCoreApplication::exec();
  }

  std::uint16_t becVoltageIn(const std::filesystem::path& file) {
    const settings::FileReadResult read = settings::readSettingsFile(file);
    EXPECT_TRUE(read.file.has_value()) << read.detail;
    return read.file ? read.file->block.get(params::field::becVoltage) : 0;
  }

  // Starts the program anew on the same backup folder and returns the boxes of its start.
  std::vector<RecordedBox> boxesOfNextStart() {
    program.reset();
    boxes.clear();
    EXPECT_TRUE(startDemo("talon"));
    return boxes;
  }
};

struct SignalCase {
  int signal;
  const char* name;
  int exitStatus;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class EndingSignal : public RequestedEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndingSignal, KeepsTypedChangesAndTheNextStartNamesTheFileOnce) {
  const SignalCase& c = GetParam();
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");

  std::raise(c.signal);
  EXPECT_EQ(runEventLoop(), c.exitStatus);

  const auto kept = unsavedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().starts_with("TALON-160-")) << kept[0];
  EXPECT_EQ(becVoltageIn(kept[0]), 7000);
  EXPECT_TRUE(boxes.empty()) << "nobody is asked";

  const auto next = boxesOfNextStart();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].text, std::u16string(kNoticeStart) + link::utf16FromUtf8(kept[0].string()) +
                              u"\r\n\r\nFile > Open settings... takes them into the window again.");
  EXPECT_EQ(next[0].icon, link::MessageIcon::Information);
  EXPECT_TRUE(boxesOfNextStart().empty()) << "said once";
}

INSTANTIATE_TEST_SUITE_P(TermHupInt, EndingSignal,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM", 143},
                                           SignalCase{SIGHUP, "SIGHUP", 129},
                                           SignalCase{SIGINT, "SIGINT", 130}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestedEnd, AValueStillBeingTypedIsKeptToo) {
  ASSERT_TRUE(startDemo("talon"));
  clientArea().control(1006)->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(clientArea().control(1006), "6400");  // the field is not left

  std::raise(SIGTERM);
  EXPECT_EQ(runEventLoop(), 143);
  const auto kept = unsavedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(becVoltageIn(kept[0]), 6400);
}

TEST_F(RequestedEnd, WithoutChangesNothingIsKeptOrSaidNextTime) {
  ASSERT_TRUE(startDemo("talon"));
  std::raise(SIGHUP);
  EXPECT_EQ(runEventLoop(), 129);
  EXPECT_TRUE(unsavedFiles().empty());
  EXPECT_TRUE(boxesOfNextStart().empty());
}

// The desktop session's end (commitDataRequest) takes the same way, ending without an error.
TEST_F(RequestedEnd, TheSessionsEndKeepsChangesAndEndsWithZero) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "6800");
  QTimer::singleShot(0, [this] { program->endOnRequest(0); });
  EXPECT_EQ(runEventLoop(), 0);
  const auto kept = unsavedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(becVoltageIn(kept[0]), 6800);
  ASSERT_EQ(boxesOfNextStart().size(), 1u);
}

// A question open when the signal comes is left with the answer that changes nothing: the close
// question's "Stay" keeps the changes, which go to the file.
TEST_F(RequestedEnd, AnOpenQuestionEndsWithTheAnswerThatChangesNothing) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");
  clientArea().setQuestionPresenter(&ui::qt::askQuestionBox);
  QTimer signalWhileAsked;
  QObject::connect(&signalWhileAsked, &QTimer::timeout, [&signalWhileAsked] {
    if (QApplication::activeModalWidget()) {
      signalWhileAsked.stop();
      std::raise(SIGTERM);
    }
  });
  signalWhileAsked.start(10);
  QTimer::singleShot(0, [this] { program->frame().close(); });

  EXPECT_EQ(runEventLoop(), 143);
  EXPECT_EQ(state().block.get(params::field::becVoltage), 7000) << "not discarded";
  params::EscParameterBlock inEsc;
  std::copy_n(esc().eeprom.begin(), 80, inEsc.bytes().begin());
  EXPECT_EQ(inEsc.get(params::field::becVoltage), 5600) << "not stored either";
  const auto kept = unsavedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(becVoltageIn(kept[0]), 7000);
}

// A signal that came just before a store began, and would reach the event loop only inside it (in
// a box's loop), waits for the store's end too.
TEST_F(RequestedEnd, ASignalStillOnItsWayWhenAStoreBeginsWaitsForItsEnd) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");
  std::raise(SIGTERM);  // on its way to the event loop
  {
    const link::SignalHold store;
    QCoreApplication::processEvents();  // a box's loop
    EXPECT_FALSE(program->requestedExitStatus().has_value()) << "not during the store";
  }
  EXPECT_EQ(runEventLoop(), 143);
  EXPECT_EQ(unsavedFiles().size(), 1u);
}

struct StoreCase {
  const char* fault;  // --demo-fault, or empty for none
  const char* firstBox;
  bool changesKept;  // the store failed: the typed value is still to be stored
};

void PrintTo(const StoreCase& c, std::ostream* out) {
  *out << (*c.fault != '\0' ? c.fault : "no fault");
}

class SignalDuringStore : public RequestedEnd, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SignalDuringStore, WaitsUntilItsBoxesAreAnswered) {
  const StoreCase& c = GetParam();
  app::ProgramOptions options;
  options.demoPreset = QStringLiteral("talon");
  if (*c.fault != '\0')
    options.demoFaults.push_back(QString::fromLatin1(c.fault));
  ASSERT_TRUE(startProgram(options));
  typeInto(1006, "7000");
  // Real boxes, whose loops would deliver the signal at once if it were not held.
  clientArea().setMessagePresenter([this](QWidget* owner, const std::u16string& caption,
                                          const std::u16string& text, link::MessageIcon icon) {
    boxes.push_back({caption, text, icon, clientArea().windowTitle()});
    ui::qt::showMessageBox(owner, caption, text, icon);
  });
  std::vector<bool> endedWhileOpen;
  ModalLeaver user(Leave::Escape, [this, &endedWhileOpen](QWidget*) {
    QTest::qWait(50);  // time for a signal that was not held to arrive
    endedWhileOpen.push_back(program->requestedExitStatus().has_value());
  });
  bool raised = false;
  onPause = [&raised] {
    if (!raised && link::SignalHold::active()) {
      raised = true;
      std::raise(SIGTERM);
    }
  };
  QTimer::singleShot(0, [this] { QTest::mouseClick(clientArea().control(1034), Qt::LeftButton); });

  EXPECT_EQ(runEventLoop(), 143);
  ASSERT_TRUE(raised) << "the store's pauses never came";
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(boxes[0].text.starts_with(link::utf16FromUtf8(c.firstBox)))
      << QString::fromStdU16String(boxes[0].text).toStdString();
  EXPECT_EQ(user.left(), static_cast<int>(boxes.size())) << "every box was answered";
  EXPECT_EQ(endedWhileOpen, std::vector<bool>(boxes.size(), false));
  EXPECT_FALSE(user.stuck());
  const auto kept = unsavedFiles();
  EXPECT_EQ(kept.size(), c.changesKept ? 1u : 0u);
  if (c.changesKept && !kept.empty()) {
    EXPECT_EQ(becVoltageIn(kept[0]), 7000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalDuringStore,
    ::testing::Values(
        StoreCase{"", "The configuration parameters has been transfered to the ESC successfully",
                  false},
        StoreCase{"corrupt-write", "The ESC holds other settings than were written to it:", true}),
    [](const auto& info) {
      std::string name = *info.param.fault != '\0' ? info.param.fault : "none";
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace trimwerk::testing
