// Faults the demonstration device can be given (--demo-fault), to try what the program does when
// a store goes wrong, without hardware.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "sim/simulated_adapter.h"

namespace trimwerk::sim {

enum class DemoFault {
  UnplugAfterErase,  // the adapter vanishes right after the erase; the settings page stays erased
  CorruptWrite,      // the second data chunk is stored with one byte changed, reported as success
  NoReplyToData,     // the first data chunk gets no answer
};

// The names --demo-fault accepts, in the order --help lists them.
std::span<const std::string_view> demoFaultNames();

// The fault of this exact name; nullopt for an unknown one.
std::optional<DemoFault> demoFaultNamed(std::string_view name);

// Lays the fault in wait in `adapter`; it strikes the next store once.
void armDemoFault(SimulatedAdapter& adapter, DemoFault fault);

}  // namespace trimwerk::sim
