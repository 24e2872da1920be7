// The window program asked to end from outside on Windows: a console event (Ctrl+C, Ctrl+Break,
// the console's close) arrives on a thread of the system's, as SetConsoleCtrlHandler delivers it.
// Typed changes not stored in the ESC are kept as an "-unsaved" file, and the event loop ends with
// STATUS_CONTROL_C_EXIT, what Windows gives a console program such an event ends. The close event
// returns to the system only once the changes are kept: after it the system ends the process.
#include <QTimer>

#include <atomic>
#include <thread>

#include "app/stop_requests_windows.h"
#include "program_fixture.h"
#include "settings/settings_file.h"

namespace trimwerk::testing {
namespace {

// CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT as Windows numbers them.
constexpr unsigned long kCtrlC = 0;
constexpr unsigned long kCtrlBreak = 1;
constexpr unsigned long kCtrlClose = 2;
constexpr int kControlCExit = static_cast<int>(0xC000013AUL);

struct EventCase {
  unsigned long event;
  const char* name;
};

void PrintTo(const EventCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleEvent : public ProgramFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ConsoleEvent, KeepsTypedChangesAndEndsTheLoopWithTheConsolesStatus) {
  ASSERT_TRUE(startDemo("talon"));
  typeInto(1006, "7000");

  std::atomic<bool> returned = false;
  std::atomic<bool> handled = false;
  std::atomic<std::size_t> keptWhenReturned = 0;
  std::thread system([&] {
    handled = app::console_stop::arrived(GetParam().event);
    keptWhenReturned = unsavedFiles().size();
    returned = true;
  });
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  safety.start(5000);
  const int status = QCoreApplication::exec();
  system.join();

  EXPECT_EQ(status, kControlCExit);
  EXPECT_TRUE(handled) << "the system's own handling would end the process at once";
  const auto kept = unsavedFiles();
  ASSERT_EQ(kept.size(), 1u);
  const settings::FileReadResult read = settings::readSettingsFile(kept[0]);
  ASSERT_TRUE(read.file.has_value()) << read.detail;
  EXPECT_EQ(read.file->block.get(params::field::becVoltage), 7000);
  EXPECT_TRUE(boxes.empty()) << "nobody is asked";
  if (GetParam().event == kCtrlClose) {
    EXPECT_EQ(keptWhenReturned, 1u) << "the system ends the process once the handler returns";
  }
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEvent,
                         ::testing::Values(EventCase{kCtrlC, "CtrlC"},
                                           EventCase{kCtrlBreak, "CtrlBreak"},
                                           EventCase{kCtrlClose, "Close"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleEventWithoutWindow, GoesOnToTheSystem) {
  EXPECT_FALSE(app::console_stop::arrived(kCtrlC));
}

}  // namespace
}  // namespace trimwerk::testing
