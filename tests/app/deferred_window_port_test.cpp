#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/deferred_window_port.h"

namespace trimwerk::testing {
namespace {

// A window that writes down what the link asked of it.
class RecordingWindow : public link::WindowPort {
 public:
  void showMessage(link::MessageOwner, const std::u16string&, const std::u16string& text,
                   link::MessageIcon) override {
    calls.push_back("message " + std::string(text.begin(), text.end()));
  }
  void refreshView() override { calls.push_back("refresh"); }
  void populateFields() override { calls.push_back("populate"); }
  void postQuit(int exitCode) override { calls.push_back("quit " + std::to_string(exitCode)); }
  int askQuestion(const std::u16string&, const std::u16string&,
                  const std::vector<std::u16string>& answers) override {
    calls.push_back("question");
    return static_cast<int>(answers.size()) - 1;
  }
  bool loadDefaultsInteractively() override {
    calls.push_back("defaults");
    return true;
  }
  void transferProgress(int done, int total) override {
    calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
  }

  std::vector<std::string> calls;
};

class DeferredWindow : public ::testing::Test {
 protected:
  RecordingWindow& window() {
    if (!built) {
      built = std::make_unique<RecordingWindow>();
      ++builds;
      port.windowBuilt();
    }
    return *built;
  }

  std::unique_ptr<RecordingWindow> built;
  int builds = 0;
  app::DeferredWindowPort port{[this]() -> link::WindowPort& { return window(); },
                               [this] { return built != nullptr; }};
};

TEST_F(DeferredWindow, ProgressBeforeTheWindowExistsWaitsAndOnlyTheLastReportIsHandedOver) {
  port.transferProgress(0, 3);
  port.transferProgress(1, 3);
  EXPECT_EQ(builds, 0) << "progress alone builds no window";
  window();  // built in a pause
  port.transferProgress(2, 3);
  EXPECT_EQ(built->calls, (std::vector<std::string>{"progress 1/3", "progress 2/3"}));
}

TEST_F(DeferredWindow, AnythingElseTheLinkAsksBuildsTheWindowAtOnceAndReachesIt) {
  port.refreshView();
  ASSERT_EQ(builds, 1);
  port.transferProgress(0, 3);
  port.showMessage(link::MessageOwner::MainWindow, u"Caption", u"text", link::MessageIcon::Error);
  port.populateFields();
  EXPECT_EQ(port.askQuestion(u"", u"", {u"Yes", u"No"}), 1);
  EXPECT_TRUE(port.loadDefaultsInteractively());
  port.postQuit(4);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(built->calls, (std::vector<std::string>{"refresh", "progress 0/3", "message text",
                                                    "populate", "question", "defaults", "quit 4"}));
}

TEST_F(DeferredWindow, AWindowBuiltWithoutMissedProgressHearsNoneOfIt) {
  port.showMessage(link::MessageOwner::None, u"", u"first", link::MessageIcon::Information);
  EXPECT_EQ(built->calls, (std::vector<std::string>{"message first"}));
}

}  // namespace
}  // namespace trimwerk::testing
