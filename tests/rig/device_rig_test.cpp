// The shared device set-up: the state file's lock, the state file following each step of a write,
// a save that fails being a failed write, and a trace that stops at its first failed write and can
// be started again.
#include "rig/device_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "link/connection.h"
#include "link/message_text.h"
#include "link/safe_store.h"
#include "settings/number_text.h"
#include "settings/utf_text.h"
#include "sim/demo_state_file.h"
#include "sim/demo_state_support.h"
#include "support/recording_window.h"
#include "support/test_files.h"

namespace trimwerk::rig {
namespace {

namespace fs = std::filesystem;
using testing::RecordingWindow;

// Each test gets its own temporary folder, removed afterwards, plus an English table for the rig's
// messages and a list of trace stops reported through the rig's callback.
class DeviceRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = trimwerk::testing::makeTempFolder("trimwerk-rig");
    // An empty result means the folder could not be made; without this stop, path() would give
    // bare names relative to the working directory.
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path path(const char* name) const { return folder_ / name; }
  fs::path statePath() const { return path("esc.json"); }

  // Opens a demonstration rig on the given state file, with an optional trace and a backup folder
  // inside the temporary folder.
  std::variant<std::unique_ptr<DeviceRig>, RigError> openRig(
      const fs::path& state, std::optional<fs::path> trace = std::nullopt) {
    RigRequest request;
    request.demoPreset = "talon";
    request.demoState = state;
    request.traceFile = std::move(trace);
    request.backupFolder = path("backups");
    return DeviceRig::open(request,
                           RigEnvironment{strings_,
                                          [] {
                                            // The demonstration must never reach for USB; if it
                                            // does, the factory records a failure and gives no
                                            // device.
                                            ADD_FAILURE() << "USB was asked for";
                                            return nullptr;
                                          },
                                          [this](const TraceStop& stop) { stops_.push_back(stop); },
                                          {}});
  }
  // Gives the opened rig. On a refusal it records a non-fatal failure with the rig's message and
  // gives null, so the caller's ASSERT_TRUE ends the test.
  static std::unique_ptr<DeviceRig> opened(std::variant<std::unique_ptr<DeviceRig>, RigError> rig) {
    if (auto* error = std::get_if<RigError>(&rig)) {
      ADD_FAILURE() << error->message;
      return nullptr;
    }
    return std::move(std::get<std::unique_ptr<DeviceRig>>(rig));
  }
  // The reverse of opened: gives the refusal, or nullopt when the rig opened; an opened rig is
  // destroyed as this function returns.
  static std::optional<RigError> refusal(std::variant<std::unique_ptr<DeviceRig>, RigError> rig) {
    if (auto* error = std::get_if<RigError>(&rig))
      return *error;
    return std::nullopt;
  }
  // The settings page the state file holds, in hexadecimal; empty when it holds none.
  std::string statePage() const {
    // The state is read back through the same loader the demonstration uses, so the test sees what
    // a later start would see.
    const sim::DemoStateFileResult loaded = sim::loadDemoStateFile(statePath());
    if (!loaded.interface)
      return {};
    // The empty separator gives two hex digits per byte, so a 128-byte page becomes 256
    // characters.
    return settings::hexBytes(loaded.interface->adapter.eeprom, "");
  }

  res::StringTable strings_{res::Language::English};
  std::vector<TraceStop> stops_;
  fs::path folder_;
};

// The first rig lives in the inner block; its destruction at the closing brace must free the file
// for the open after the block.
TEST_F(DeviceRigTest, TheStateFileIsLockedForTheRigsLifeUnderEveryName) {
  std::vector<fs::path> names{statePath()};
  // Under another name where the system makes symbolic links (wine makes none).
  if (trimwerk::testing::makeSymbolicLink(statePath(), path("link.json")).empty())
    names.push_back(path("link.json"));
  {
    std::unique_ptr<DeviceRig> first = opened(openRig(statePath()));
    ASSERT_TRUE(first);
    for (const fs::path& name : names) {
      // The refusal message quotes the name as given, link or not, as the expected text built from
      // name shows.
      const std::optional<RigError> second = refusal(openRig(name));
      ASSERT_TRUE(second) << "a second run on " << name << " was let in";
      EXPECT_EQ(second->kind, RigError::Kind::StateBusy);
      EXPECT_EQ(second->message, "The demonstration state file " + name.string() +
                                     " is in use by another Trimwerk. Close the other Trimwerk "
                                     "first.");
    }
  }
  EXPECT_TRUE(opened(openRig(statePath()))) << "the lock goes with the rig";
}

// A 128-byte page with every byte 0xFF, written as 256 lowercase 'f' digits.
std::string erasedPage() {
  return std::string(2 * 128, 'f');
}

// What a power cut would leave: the file follows the ESC's page through the erase and each data
// block of a write, not only once the write is over.
TEST_F(DeviceRigTest, TheStateFileFollowsEachStepOfAWrite) {
  std::unique_ptr<DeviceRig> rig = opened(openRig(statePath()));
  ASSERT_TRUE(rig);
  link::ProgramState state;
  state.backupFolder = path("backups");
  RecordingWindow window;
  link::LinkContext ctx{state, rig->transport(), window, strings_, {}, {}};
  // Attached before connecting, so the rig works within the same context the link calls use.
  rig->attach(ctx);
  ASSERT_EQ(link::connectAndRead(ctx), link::ConnectionOutcome::Ready);

  // The page as the file holds it each time the adapter has answered a command.
  std::vector<std::string> pages;
  // Runs for each logged report; only replies from the device count, and a page is added only when
  // it differs from the last one kept, so replies that left the file unchanged add nothing.
  rig->demoDevice()->simulator().reportObserver = [&](const sim::LoggedReport& report) {
    if (report.direction == sim::ReportDirection::FromDevice &&
        (pages.empty() || pages.back() != statePage()))
      pages.push_back(statePage());
  };
  const link::StoreReport stored = link::storeParameterBlock(ctx);
  // Cleared at once, so later reports add no pages and the simulator keeps no lambda that refers
  // to pages.
  rig->demoDevice()->simulator().reportObserver = {};
  EXPECT_EQ(stored.outcome, link::StoreOutcome::Stored);

  // The preset's 80-byte block, 48 bytes of it in the first chunk, then the rest.
  const std::string block = testing::kTalonEepromHex;
  // 48 bytes give 96 digits, and 80 erased bytes give 160 'f', together 256.
  const std::string firstChunk = block.substr(0, 2 * 48) + std::string(2 * (128 - 48), 'f');
  // The 80-byte block gives 160 digits, and the 48 erased bytes that follow give 96 'f'.
  const std::string whole = block + std::string(2 * (128 - 80), 'f');
  EXPECT_EQ(pages, (std::vector<std::string>{{}, erasedPage(), firstChunk, whole}))
      << "no file before the first write; then the erased page, the first chunk, the block";
}

TEST_F(DeviceRigTest, AStateFileThatCannotBeSavedMakesTheStoreAFailedWrite) {
  fs::create_directory(path("state"));
  const fs::path state = path("state") / "esc.json";
  std::unique_ptr<DeviceRig> rig = opened(openRig(state));
  ASSERT_TRUE(rig);
  link::ProgramState programState;
  programState.backupFolder = path("backups");
  RecordingWindow window;
  link::LinkContext ctx{programState, rig->transport(), window, strings_, {}, {}};
  rig->attach(ctx);
  ASSERT_EQ(link::connectAndRead(ctx), link::ConnectionOutcome::Ready);
  // Renaming the folder removes the place the state file is saved to, while the rig stays open.
  fs::rename(path("state"), path("gone"));  // nothing can be saved there any more
  // Drops the events of connecting, so the one message counted below comes from the store alone.
  window.events.clear();

  const link::StoreReport stored = link::storeParameterBlock(ctx);
  EXPECT_EQ(stored.outcome, link::StoreOutcome::WriteFailed);
  const auto messages = window.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Application error");
  // The fixed text of the store's refusal, then CR LF and the save's own reason. Only the prefix
  // is checked, since the system's wording follows.
  EXPECT_TRUE(messages[0].text.starts_with(
      u"The settings were not kept: the demonstration state file could not be saved, so the "
      u"simulated ESC does not hold them for the next start:\r\ncannot save the demonstration "
      u"state to " +
      link::utf16FromUtf8(state.string()) + u": cannot create a file in "))
      << settings::utf8FromUtf16(messages[0].text);
  // After a failed write no block is kept as the ESC's, because the ESC may hold old or new
  // settings.
  EXPECT_FALSE(programState.escBlock) << "what the ESC holds is unknown";
}

TEST_F(DeviceRigTest, AnUnknownFaultIsAUsageError) {
  RigRequest request;
  request.demoPreset = "talon";
  // The first name is accepted; the message names only the unknown one.
  request.demoFaults = {"unplug-after-erase", "melt"};
  const std::optional<RigError> error =
      refusal(DeviceRig::open(request, RigEnvironment{strings_, {}, {}, {}}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, RigError::Kind::Usage);
  EXPECT_EQ(error->message, "unknown demonstration fault melt");
}

TEST_F(DeviceRigTest, ATraceStopsOnceAtItsFirstFailedWriteAndANewOneRunsAgain) {
  RigRequest request;
  request.demoPreset = "talon";
  request.traceFile = path("full.txt");
  std::unique_ptr<DeviceRig> rig = opened(DeviceRig::open(
      request,
      RigEnvironment{strings_, {}, [this](const TraceStop& stop) { stops_.push_back(stop); }, {}}));
  ASSERT_TRUE(rig);
  link::ProgramState state;
  RecordingWindow window;
  link::LinkContext ctx{state, rig->transport(), window, strings_, {}, {}};
  {
    // The limit holds only inside this block; 100 bytes end the trace during its first line.
    trimwerk::testing::FileSizeLimit full(100);  // less than one line of the trace
    if (!full.ok())
      GTEST_SKIP() << "this system cannot limit the size of a file";
    ASSERT_EQ(link::connectAndRead(ctx), link::ConnectionOutcome::Ready);
    // A second read inside the limit shows a stopped trace stays stopped and reports no second
    // stop.
    ASSERT_EQ(link::connectAndRead(ctx), link::ConnectionOutcome::Ready);
  }
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_EQ(stops_[0].file, path("full.txt"));
  // The reason is the system's text for a write past the file size limit, passed on as it stands.
  EXPECT_EQ(stops_[0].reason, "File too large");
  EXPECT_EQ(settings::utf8FromUtf16(stops_[0].text),
            "The trace file " + path("full.txt").string() +
                " cannot be written (File too large). The trace stops here; the program goes "
                "on.");
  EXPECT_FALSE(rig->tracing());

  // A false result means the new trace started.
  ASSERT_FALSE(rig->startTrace(path("again.txt")));
  ASSERT_EQ(link::connectAndRead(ctx), link::ConnectionOutcome::Ready);
  std::ifstream again(path("again.txt"));
  // Reads the whole trace, which was written while the limit no longer applied.
  const std::string text{std::istreambuf_iterator<char>(again), {}};
  // GetAdapterInfo, descriptor, type record and the three reads of the block, each out and in.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;
}

}  // namespace
}  // namespace trimwerk::rig
