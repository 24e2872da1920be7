#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/deferred_window_port.h"
#include "support/recording_window.h"

namespace trimwerk::testing {
namespace {

class DeferredWindow : public ::testing::Test {
 protected:
  RecordingWindow& window() {
    if (!built) {
      built = std::make_unique<RecordingWindow>();
      built->answers = {1};
      built->loadDefaults = [] { return true; };
      ++builds;
      port.windowBuilt();
    }
    return *built;
  }

  std::unique_ptr<RecordingWindow> built;
  int builds = 0;
  // What the window had heard (its transcript) each time it was put on the screen.
  std::vector<std::vector<std::string>> shownAfter;
  app::DeferredWindowPort port{[this]() -> link::WindowPort& { return window(); },
                               [this] { return built != nullptr; },
                               [this] { shownAfter.push_back(built->transcript()); }};
};

TEST_F(DeferredWindow, ProgressBeforeTheWindowExistsWaitsAndOnlyTheLastReportIsHandedOver) {
  port.transferProgress(0, 3);
  port.transferProgress(1, 3);
  EXPECT_EQ(builds, 0) << "progress alone builds no window";
  window();  // built in a pause
  port.transferProgress(2, 3);
  EXPECT_EQ(built->transcript(), (std::vector<std::string>{"progress 1/3", "progress 2/3"}));
}

TEST_F(DeferredWindow, AnythingElseTheLinkAsksBuildsTheWindowAtOnceAndReachesIt) {
  port.refreshView();
  ASSERT_EQ(builds, 1);
  port.transferProgress(0, 3);
  port.showMessage(link::MessageOwner::MainWindow, u"Caption", u"text", link::MessageIcon::Error);
  port.populateFields();
  EXPECT_EQ(port.askQuestion(u"", u"", {u"Yes", u"No"}, 1), 1);
  EXPECT_TRUE(port.loadDefaultsInteractively());
  port.postQuit(4);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(built->transcript(),
            (std::vector<std::string>{"refresh", "progress 0/3", "message text", "populate",
                                      "question", "defaults", "quit 4"}));
}

// The user answers about what the window shows: it is on the screen before the question (and the
// dialog an answer opens), built first when there was none; a message alone shows nothing.
TEST_F(DeferredWindow, AQuestionOrTheDefaultsDialogShowsTheWindowFirst) {
  port.showMessage(link::MessageOwner::MainWindow, u"", u"first", link::MessageIcon::Information);
  EXPECT_TRUE(shownAfter.empty());
  EXPECT_EQ(port.askQuestion(u"", u"", {u"Yes", u"Not now"}, 1), 1);
  EXPECT_TRUE(port.loadDefaultsInteractively());
  EXPECT_EQ(shownAfter, (std::vector<std::vector<std::string>>{{"message first"},
                                                               {"message first", "question"}}));
  ASSERT_EQ(built->questions().size(), 1u);
  EXPECT_EQ(built->questions()[0].dismissAnswer, 1);
}

// Start-up hears of the populate that follows the block read (to show the window in the read's
// last pause) once: the window already holds the populated fields then, and a later populate
// (an adapter plugged in again) is none of start-up's business.
TEST_F(DeferredWindow, WhatWaitsForAPopulateRunsOnceAfterIt) {
  std::vector<std::vector<std::string>> heardAtPopulate;
  port.whenPopulated([this, &heardAtPopulate] { heardAtPopulate.push_back(built->transcript()); });
  port.refreshView();
  EXPECT_TRUE(heardAtPopulate.empty());
  port.populateFields();
  port.populateFields();
  EXPECT_EQ(heardAtPopulate, (std::vector<std::vector<std::string>>{{"refresh", "populate"}}));
}

TEST_F(DeferredWindow, AWindowBuiltWithoutMissedProgressHearsNoneOfIt) {
  port.showMessage(link::MessageOwner::None, u"", u"first", link::MessageIcon::Information);
  EXPECT_EQ(built->transcript(), (std::vector<std::string>{"message first"}));
}

}  // namespace
}  // namespace trimwerk::testing
