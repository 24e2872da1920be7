#include "app/idle_work_pause.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace trimwerk::app {
namespace {

using namespace std::chrono_literals;
using Clock = IdleWorkPause::Clock;

// A clock that only moves when a job takes time or the pause sleeps.
struct FakeTime {
  Clock::time_point now{};
  std::string log;
  IdleWorkPause pause{[this](Clock::time_point until) {
                        log += "sleep " + std::to_string((until - now) / 1ms) + ";";
                        if (until > now)
                          now = until;
                      },
                      [this] { return now; }};
  void addJob(const char* name, std::chrono::milliseconds takes) {
    pause.addJob([this, name, takes] {
      log += std::string(name) + ";";
      now += takes;
    });
  }
};

TEST(IdleWorkPause, RunsJobsWhileRoomIsLeftThenSleepsTheRest) {
  FakeTime time;
  time.addJob("polish", 4ms);
  time.addJob("render", 7ms);
  time.addJob("third", 1ms);
  const Clock::time_point start = time.now;
  time.pause.pause(20ms);
  // 20 ms: polish (16 left), render (9 left: too little for another job), sleep 9.
  EXPECT_EQ(time.log, "polish;render;sleep 9;");
  EXPECT_EQ(time.now - start, 20ms);
  time.log.clear();
  time.pause.pause(20ms);
  EXPECT_EQ(time.log, "third;sleep 19;");
  EXPECT_FALSE(time.pause.hasJobs());
}

TEST(IdleWorkPause, AJobThatOverrunsLengthensThePauseNeverShortensIt) {
  FakeTime time;
  time.addJob("slow", 25ms);
  const Clock::time_point start = time.now;
  time.pause.pause(20ms);
  EXPECT_GE(time.now - start, 20ms);
  EXPECT_EQ(time.log, "slow;sleep -5;");
}

TEST(IdleWorkPause, WithoutJobsItIsAPlainPause) {
  FakeTime time;
  time.pause.pause(1000ms);
  EXPECT_EQ(time.log, "sleep 1000;");
  time.addJob("late", 1ms);
  time.pause.runRemainingJobs();
  EXPECT_EQ(time.log, "sleep 1000;late;");
}

// The tests' pause: every wait is asked for the whole pause, and the queued work all runs in the
// first one, before its wait, however long the work takes on the real clock.
TEST(IdleWorkPause, WaitingByAFunctionRunsTheJobsInTheFirstPause) {
  std::string log;
  IdleWorkPause pause = IdleWorkPause::waitingBy([&log](std::chrono::milliseconds waited) {
    log += "wait " + std::to_string(waited.count()) + ";";
  });
  pause.addJob([&log] { log += "build;"; });
  pause.addJob([&log] {
    std::this_thread::sleep_for(15ms);
    log += "polish;";
  });
  pause.pause(20ms);
  pause.pause(1000ms);
  EXPECT_EQ(log, "build;polish;wait 20;wait 1000;");
  EXPECT_FALSE(pause.hasJobs());
}

TEST(IdleWorkPause, RealPauseWaitsAtLeastItsDuration) {
  IdleWorkPause pause;
  const auto start = Clock::now();
  pause.pause(15ms);
  EXPECT_GE(Clock::now() - start, 15ms);
}

}  // namespace
}  // namespace trimwerk::app
