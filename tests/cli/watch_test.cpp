// watch: the adapters present at the start, then every removal and arrival, as text lines or one
// JSON object per line, until it is told to stop.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "sim/demo_device.h"

namespace trimwerk::cli::testing {
namespace {

TEST_F(CliTest, WatchReportsThePresentAdapterThenRemovalAndArrival) {
  int turn = 0;
  // Returning true keeps the watch going. The first two calls unplug and then replug the
  // demonstration adapter, and the third ends the watch, so exactly three lines are expected.
  keepWatching = [&turn](sim::DemoDevice* demo) {
    // Without a demonstration device there is nothing to toggle, so the watch stops at once.
    if (!demo)
      return false;
    if (turn++ < 2) {
      demo->togglePlugged();
      return true;
    }
    return false;
  };
  CliResult result = run({"--demo", "talon", "watch"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "Adapter present: demo:wavepuck (WAVEPUCK)\n"
            "Adapter removed: demo:wavepuck\n"
            "Adapter arrived: demo:wavepuck (WAVEPUCK)\n");

  // Reset so that the JSON run sees the same removal and arrival as the text run.
  turn = 0;
  // Even under --lang de, the event names and members stay as shown below. Each line of standard
  // output is parsed as one JSON object.
  result = run({"--lang", "de", "--demo", "talon", "--json", "watch"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::istringstream lines(result.out);
  std::vector<nlohmann::json> events;
  std::string line;
  while (std::getline(lines, line))
    events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 3u) << result.out;
  EXPECT_EQ(events[0], nlohmann::json({{"event", "present"},
                                       {"path", "demo:wavepuck"},
                                       {"product", "WAVEPUCK"},
                                       {"accessible", true}}));
  // A removal names only the path: product and accessible are null.
  EXPECT_EQ(events[1], nlohmann::json({{"event", "removal"},
                                       {"path", "demo:wavepuck"},
                                       {"product", nullptr},
                                       {"accessible", nullptr}}));
  EXPECT_EQ(events[2]["event"], "arrival");
}

TEST_F(CliTest, WatchNamesAnAdapterThisUserMayNotOpen) {
  // The adapter whose open is denied is plugged beside an unrelated device with another vendor and
  // product id, which must not be listed at all.
  usb = [] {
    auto transport = std::make_unique<sim::SimulatedHidTransport>();
    sim::SimulatedInterface adapter = sim::adapterInterface("/dev/hidraw7", link::kProductTuneCube);
    adapter.openBehaviour = sim::OpenBehaviour::Denied;
    transport->plug(adapter);
    transport->plug(sim::unrelatedInterface("/dev/hidraw8", 0x046d, 0xc52b));
    return std::unique_ptr<link::HidTransport>(std::move(transport));
  };
  // Stopping at the first call leaves only the adapters present at the start.
  keepWatching = [](sim::DemoDevice*) { return false; };
  const CliResult result = run({"watch"});
  EXPECT_EQ(result.exitCode, 0);
  // The denied adapter still appears on standard output, while the note that this user may not
  // open it goes to standard error.
  EXPECT_EQ(result.out, "Adapter present: /dev/hidraw7 (TUNE-CUBE)\n");
  EXPECT_NE(result.err.find("The adapter at /dev/hidraw7 is present, but this user may not open"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace trimwerk::cli::testing
