// In-process timings of the two link sequences that wait on the adapter: the start-up connection
// through to the populated fields, and a store of the block as "Store adjustments" runs it (the
// backup written and flushed to disk, the write, the read-back and its comparison). Each is set
// against its floor, the sum of the pauses the link asks for (the 20 ms pauses and the 1000 ms
// erase wait), with the program's real sleeping pause. The "link work only" variants count the
// pauses without sleeping, which leaves what the link, the simulated adapter, the backup and the
// window logic cost by themselves. The backups go to a new folder under the temporary folder
// ($TMPDIR: bench/run.sh points it at the disk the build is on), removed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "counting_window.h"
#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "link/safe_store.h"
#include "params/esc_parameter_block.h"
#include "pause_meter.h"
#include "res/string_table.h"
#include "sim/demo_presets.h"
#include "sim/simulated_hid_transport.h"

namespace trimwerk::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A new, empty folder for one benchmark's backups, removed with this object.
class BackupFolder {
 public:
  BackupFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trimwerk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~BackupFolder() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  BackupFolder(const BackupFolder&) = delete;
  BackupFolder& operator=(const BackupFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

double milliseconds(std::chrono::nanoseconds duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// One program's worth of link: the demonstration device of a preset behind the simulated
// transport, the block and the session, the counting window and the metered pause.
class LinkBench {
 public:
  LinkBench(std::string_view preset, PauseMode mode)
      : meter_(mode),
        window_(state_),
        context_{state_, transport_, window_, strings_, meter_.pauseFunction()} {
    if (auto device = sim::demoPresetInterface(preset))
      transport_.plug(std::move(*device));
  }

  ~LinkBench() { teardownLink(context_); }

  link::LinkContext& context() { return context_; }
  link::ProgramState& state() { return state_; }
  CountingWindow& window() { return window_; }
  PauseMeter& meter() { return meter_; }

 private:
  sim::SimulatedHidTransport transport_;
  link::ProgramState state_;
  res::StringTable strings_{res::Language::English};
  PauseMeter meter_;
  CountingWindow window_;
  link::LinkContext context_;
};

// Sets the counters of a run: the floor, the time measured around the sequence, what lies above
// the floor in ms and in % of it, and the part of that which the sleeps themselves overran.
// Counting only, just the floor and the number of pauses.
void reportAgainstFloor(benchmark::State& state, const PauseMeter& meter, PauseMode mode,
                        std::chrono::nanoseconds measured) {
  const auto iterations = static_cast<double>(state.iterations());
  if (iterations == 0)
    return;
  const double floorMs = milliseconds(meter.requested()) / iterations;
  state.counters["floor_ms"] = floorMs;
  state.counters["pauses"] = static_cast<double>(meter.count()) / iterations;
  if (mode == PauseMode::CountOnly)
    return;  // nothing was slept: the time is the link's work alone
  const double measuredMs = milliseconds(measured) / iterations;
  state.counters["measured_ms"] = measuredMs;
  state.counters["overhead_ms"] = measuredMs - floorMs;
  state.counters["overhead_pct"] = floorMs > 0 ? 100.0 * (measuredMs - floorMs) / floorMs : 0.0;
  state.counters["sleep_overrun_ms"] = milliseconds(meter.slept() - meter.requested()) / iterations;
}

// startupConnect as main runs it: event registration, enumeration, identification, block read,
// view refresh and the field populate.
void connectToPopulatedFields(benchmark::State& state, std::string_view preset, PauseMode mode) {
  LinkBench bench(preset, mode);
  std::chrono::nanoseconds measured{0};
  for (auto _ : state) {
    bench.window().resetCounts();
    const auto start = Clock::now();
    startupConnect(bench.context());
    measured += Clock::now() - start;
    const CountingWindow& window = bench.window();
    if (window.populates != 1 || window.lastPopulateWrites == 0 || window.messages != 0) {
      state.SkipWithError("the connection did not end in populated fields");
      return;
    }
  }
  reportAgainstFloor(state, bench.meter(), mode, measured);
}

// "Store adjustments" on a connected ESC with a changed value: the safe store, from the backup
// of what the ESC held to the comparison of what it reads back, and its confirmation. Each round
// stores another value than the round before, so that each backs up settings not yet kept.
void storeBlock(benchmark::State& state, std::string_view preset, PauseMode mode) {
  const BackupFolder backups;
  if (backups.path().empty()) {
    state.SkipWithError("no folder for the backups");
    return;
  }
  LinkBench bench(preset, mode);
  bench.state().backupFolder = backups.path();
  startupConnect(bench.context());
  if (bench.window().populates != 1 || !bench.state().escBlock) {
    state.SkipWithError("no ESC to store to");
    return;
  }
  bench.meter().reset();
  std::chrono::nanoseconds measured{0};
  std::uint16_t becVoltage = 6000;
  for (auto _ : state) {
    becVoltage = becVoltage == 6000 ? 6200 : 6000;
    bench.state().block.set(params::field::becVoltage, becVoltage);
    bench.window().resetCounts();
    const auto start = Clock::now();
    const link::StoreReport report = storeParameterBlock(bench.context());
    measured += Clock::now() - start;
    const CountingWindow& window = bench.window();
    if (report.outcome != link::StoreOutcome::Stored || report.backup.empty() ||
        window.messages != 1 || window.errorMessages != 0) {
      state.SkipWithError("the store did not complete with a new backup");
      return;
    }
  }
  reportAgainstFloor(state, bench.meter(), mode, measured);
}

}  // namespace
}  // namespace trimwerk::bench

using trimwerk::bench::connectToPopulatedFields;
using trimwerk::bench::PauseMode;
using trimwerk::bench::storeBlock;

// With the real pause: a connection lasts about 60 ms, a store about 1.2 s.
BENCHMARK_CAPTURE(connectToPopulatedFields, talon_ext, "talon-ext", PauseMode::Sleep)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(connectToPopulatedFields, talon, "talon", PauseMode::Sleep)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(storeBlock, talon_ext, "talon-ext", PauseMode::Sleep)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(storeBlock, talon, "talon", PauseMode::Sleep)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The link's own work, no waiting.
BENCHMARK_CAPTURE(connectToPopulatedFields, talon_ext_link_work_only, "talon-ext",
                  PauseMode::CountOnly)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
// A fixed number of stores: each one adds a backup to the folder the next one lists.
BENCHMARK_CAPTURE(storeBlock, talon_ext_link_work_only, "talon-ext", PauseMode::CountOnly)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

BENCHMARK_MAIN();
