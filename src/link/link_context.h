// Everything the link's sequences work with, wired once by main (or by a test).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "link/hid_transport.h"
#include "link/program_state.h"
#include "link/window_port.h"
#include "res/string_table.h"

namespace trimwerk::link {

struct LinkContext {
  ProgramState& state;
  HidTransport& transport;
  WindowPort& window;
  const res::StringTable& strings;
  PauseFunction pause;
  // Runs after every write to the ESC's settings page that got as far as its first command,
  // successful or not, before the user is told how it ended: keeps what the ESC now holds (the
  // demonstration keeps its device in a file, also an erased page). A text it returns tells the
  // user what failed, in a box after the store's own messages.
  std::function<std::optional<std::u16string>()> afterBlockWritten = {};
};

}  // namespace trimwerk::link
