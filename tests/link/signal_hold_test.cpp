// The hold on the signals that end a program: each of the four waits while a hold is open, holds
// nest, and a caller can take the noted ones over to end the program its own way.
#include "link/signal_hold.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace trimwerk::link {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signals that reached the program's own handlers, in order.
std::vector<int>& arrived() {
  static std::vector<int> signals;
  return signals;
}

// Counts the four signals instead of letting them end the test program.
class SignalHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arrived().clear();
    struct sigaction counting {};
    counting.sa_handler = [](int signal) { arrived().push_back(signal); };
    sigemptyset(&counting.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ASSERT_EQ(sigaction(kEndingSignals[i], &counting, &previous_[i]), 0);
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
  }

 private:
  struct sigaction previous_[std::size(kEndingSignals)]{};
};

class EachEndingSignal : public SignalHoldTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachEndingSignal, WaitsForTheHoldAndThenMeetsTheProgramsOwnHandling) {
  const int signal = GetParam();
  {
    SignalHold hold;
    std::raise(signal);
    EXPECT_TRUE(arrived().empty()) << "held";
    ASSERT_TRUE(hold.noted().has_value());
    EXPECT_EQ(hold.noted()->number, signal);
  }
  EXPECT_EQ(arrived(), std::vector<int>{signal});
}

INSTANTIATE_TEST_SUITE_P(IntTermHupQuit, EachEndingSignal, ::testing::ValuesIn(kEndingSignals));

TEST_F(SignalHoldTest, AnInnerHoldsEndLeavesTheSignalToTheOuterOne) {
  {
    SignalHold outer;
    {
      SignalHold inner;
      EXPECT_TRUE(SignalHold::active());
      std::raise(SIGTERM);
    }
    EXPECT_TRUE(arrived().empty()) << "the store is over, its outcome not told yet";
    EXPECT_TRUE(SignalHold::active());
    ASSERT_TRUE(outer.noted().has_value());
    EXPECT_EQ(outer.noted()->name, "SIGTERM");
  }
  EXPECT_FALSE(SignalHold::active());
  EXPECT_EQ(arrived(), std::vector<int>{SIGTERM});
}

TEST_F(SignalHoldTest, TakenOverSignalsAreNotRaisedAgain) {
  std::optional<StopRequest> taken;
  {
    SignalHold hold;
    std::raise(SIGHUP);
    std::raise(SIGINT);
    taken = hold.takeNoted();
    EXPECT_FALSE(hold.noted().has_value());
  }
  EXPECT_TRUE(arrived().empty());
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->name, "SIGHUP") << "the first one that came";
  EXPECT_EQ(taken->exitStatus, 129);
}

TEST_F(SignalHoldTest, SeveralSignalsAreNamedByTheFirstAndAllRaisedFirstFirst) {
  {
    SignalHold hold;
    std::raise(SIGQUIT);
    std::raise(SIGINT);
    std::raise(SIGQUIT);
    ASSERT_TRUE(hold.noted().has_value());
    EXPECT_EQ(hold.noted()->name, "SIGQUIT");
  }
  EXPECT_EQ(arrived(), (std::vector<int>{SIGQUIT, SIGINT}));
}

TEST_F(SignalHoldTest, ANewHoldStartsWithNothingNoted) {
  {
    SignalHold first;
    std::raise(SIGTERM);
  }
  arrived().clear();
  SignalHold second;
  EXPECT_FALSE(second.noted().has_value());
}

TEST(StopRequest, NamesTheSignalAndTheShellsExitStatus) {
  const struct {
    int signal;
    const char* name;
    int exitStatus;
  } cases[] = {
      {SIGHUP, "SIGHUP", 129},
      {SIGINT, "SIGINT", 130},
      {SIGQUIT, "SIGQUIT", 131},
      {SIGTERM, "SIGTERM", 143},
  };
  for (const auto& c : cases) {
    const StopRequest request = stopRequestFor(c.signal);
    EXPECT_EQ(request.number, c.signal);
    EXPECT_EQ(request.name, c.name);
    EXPECT_EQ(request.exitStatus, c.exitStatus) << c.name;
  }
}

// The hold as the safe store takes it: a signal raised inside it acts once the hold ends.
TEST(SignalHold, ASignalDuringTheHoldActsWhenItEnds) {
  static int received = 0;
  received = 0;
  struct sigaction counting {};
  counting.sa_handler = [](int) { ++received; };
  sigemptyset(&counting.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGTERM, &counting, &previous), 0);
  {
    SignalHold hold;
    std::raise(SIGTERM);
    EXPECT_EQ(received, 0) << "held while the ESC's page is rewritten";
  }
  EXPECT_EQ(received, 1);
  sigaction(SIGTERM, &previous, nullptr);
}

}  // namespace
}  // namespace trimwerk::link
