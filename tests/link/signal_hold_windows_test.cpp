// The hold on Windows' console events: Ctrl+C, Ctrl+Break, closing the console, logging off and
// shutting down wait while a hold is open and are acted on, or taken over, when it ends. The
// system calls the handler on a thread of its own, as the tests do here.
#include "link/signal_hold.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "link/signal_hold_windows.h"

namespace trimwerk::link {
namespace {

using namespace std::chrono_literals;

// What Windows returns for a program ended by Ctrl+C (STATUS_CONTROL_C_EXIT).
constexpr int kControlCExit = static_cast<int>(0xC000013AUL);

// Waits until the hold has noted an event, for at most ten seconds.
bool waitUntilNoted(const SignalHold& hold) {
  for (int i = 0; i < 1000 && !hold.noted(); ++i)
    std::this_thread::sleep_for(10ms);
  return hold.noted().has_value();
}

TEST(ConsoleEventHold, OutsideAHoldAnEventGoesOnAtOnce) {
  ASSERT_FALSE(SignalHold::active());
  EXPECT_FALSE(console_events::arrived(CTRL_C_EVENT));
}

TEST(ConsoleEventHold, AnEventWaitsForTheHoldAndGoesOnWhenItEndsWithoutTakingItOver) {
  std::future<bool> handled;
  {
    SignalHold hold;
    handled = std::async(std::launch::async, [] { return console_events::arrived(CTRL_C_EVENT); });
    ASSERT_TRUE(waitUntilNoted(hold));
    EXPECT_EQ(handled.wait_for(200ms), std::future_status::timeout)
        << "the event went on while the ESC was being written";
    EXPECT_EQ(hold.noted()->name, "Ctrl+C");
  }
  ASSERT_EQ(handled.wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(handled.get()) << "not taken over: the system's own handling follows";
}

TEST(ConsoleEventHold, AnEventTakenOverIsHandledAndEndsNothing) {
  std::future<bool> handled;
  {
    SignalHold hold;
    handled =
        std::async(std::launch::async, [] { return console_events::arrived(CTRL_CLOSE_EVENT); });
    ASSERT_TRUE(waitUntilNoted(hold));
    const std::optional<StopRequest> taken = hold.takeNoted();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "closing the console");
    EXPECT_EQ(taken->exitStatus, kControlCExit);
  }
  ASSERT_EQ(handled.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(handled.get());
}

TEST(ConsoleEventHold, EachEventIsNamedAsTheUserKnowsIt) {
  const struct {
    unsigned long event;
    const char* name;
  } cases[] = {
      {CTRL_C_EVENT, "Ctrl+C"},
      {CTRL_BREAK_EVENT, "Ctrl+Break"},
      {CTRL_CLOSE_EVENT, "closing the console"},
      {CTRL_LOGOFF_EVENT, "logging off"},
      {CTRL_SHUTDOWN_EVENT, "shutting down"},
  };
  for (const auto& c : cases) {
    const StopRequest request = stopRequestFor(static_cast<int>(c.event));
    EXPECT_EQ(request.name, c.name);
    EXPECT_EQ(request.number, static_cast<int>(c.event));
    EXPECT_EQ(request.exitStatus, kControlCExit) << c.name;
  }
}

}  // namespace
}  // namespace trimwerk::link
