// Everything the link's sequences work with, wired once by main (or by a test).
#pragma once

#include <chrono>
#include <functional>

#include "link/hid_transport.h"
#include "link/program_state.h"
#include "link/window_port.h"
#include "res/string_table.h"

namespace trimwerk {

struct LinkContext {
  ProgramState& state;
  HidTransport& transport;
  WindowPort& window;
  const StringTable& strings;
  PauseFunction pause;
  // Called after every write to the ESC's settings page that got as far as the erase, before the
  // user hears of it; the demonstration device keeps its state file in step through it.
  std::function<void()> onEscWritten;
};

}  // namespace trimwerk
