/*
 * Names the demonstration faults and arms each one as a one-shot Fault on the adapter's fault
 * list, where runAdapterCommand picks it up on the matching command.
 */
#include "sim/demo_faults.h"

#include <array>

namespace trimwerk::sim {
namespace {

struct NamedFault {
  std::string_view name;
  DemoFault fault;
};

constexpr std::array<NamedFault, 3> kFaults{{
    {"unplug-after-erase", DemoFault::UnplugAfterErase},
    {"corrupt-write", DemoFault::CorruptWrite},
    {"no-reply-to-data", DemoFault::NoReplyToData},
}};

// Built from kFaults, so the names keep the table's order, which is the order demoFaultNames
// returns.
constexpr std::array<std::string_view, kFaults.size()> kNames{kFaults[0].name, kFaults[1].name,
                                                              kFaults[2].name};

}  // namespace

std::span<const std::string_view> demoFaultNames() {
  return kNames;
}

std::optional<DemoFault> demoFaultNamed(std::string_view name) {
  // A linear exact match; a name that differs in case or spacing is not found.
  for (const NamedFault& entry : kFaults) {
    if (entry.name == name)
      return entry.fault;
  }
  return std::nullopt;
}

void armDemoFault(SimulatedAdapter& adapter, DemoFault fault) {
  Fault waiting;
  switch (fault) {
    case DemoFault::UnplugAfterErase:
      waiting.command = link::CommandCode::EraseEepromPage;
      waiting.kind = FaultKind::VanishAfter;
      break;
    case DemoFault::CorruptWrite:
      waiting.command = link::CommandCode::WriteDataBlock;
      waiting.kind = FaultKind::CorruptData;
      waiting.skip = 1;  // the second chunk
      break;
    case DemoFault::NoReplyToData:
      waiting.command = link::CommandCode::WriteDataBlock;
      waiting.kind = FaultKind::NoAnswer;
      break;
  }
  // A count of 1 makes each fault strike once and then leave the list; CorruptWrite's skip lets
  // the first data chunk through before it strikes.
  waiting.count = 1;
  adapter.faults.push_back(waiting);
}

}  // namespace trimwerk::sim
