// The simulated adapter's firmware: takes one output report, acts on the adapter's state and says
// what comes back. Every byte it reads and writes follows the adapter's report tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/simulated_adapter.h"

namespace trimwerk::sim {

struct Exchange {
  enum class Outcome {
    Reply,       // `reply` is the input report to deliver
    WriteFails,  // the output report was not taken
    ReadFails,   // the answer cannot be read
    NoAnswer,    // nothing comes back
    LateReply,   // `reply` comes back, but only after the read for it has timed out
  };
  Outcome outcome = Outcome::Reply;
  std::vector<std::uint8_t> reply;  // inputReportLength bytes (fewer when cut), report ID first
  std::uint32_t osError = 0;        // for WriteFails and ReadFails
  bool vanishAfterReply = false;    // the adapter is gone once this answer has been read
};

// Runs the command in `report` (report ID 1 first) against `adapter`, applying the fault that
// strikes it (the one added first where several do). The reply is `inputReportLength` bytes long.
Exchange runAdapterCommand(SimulatedAdapter& adapter, std::span<const std::uint8_t> report,
                           std::size_t inputReportLength);

}  // namespace trimwerk::sim
