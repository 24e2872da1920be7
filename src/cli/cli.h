// trimwerk-cli as a function: the command line in, the exit code out, with standard output and
// error as streams, so that tests run it in-process.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/hid_transport.h"
#include "res/string_table.h"

namespace trimwerk::sim {
class DemoDevice;
}

namespace trimwerk::cli {

// What the tool takes from its surroundings; tests replace it.
struct CliEnvironment {
  // The environment's variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; XDG_DATA_HOME, HOME), where
  // the platform takes the language and the backup folder from them (not on Windows).
  const char* (*getenv)(const char*) = nullptr;  // null: the process environment
  link::PauseFunction pause;                     // null: really wait
  bool stderrIsTerminal = false;                 // draws transfer progress on standard error
  std::function<std::chrono::system_clock::time_point()> now;  // null: the system clock
  // The real USB transport; null: the system's. Tests make it fail loudly.
  std::function<std::unique_ptr<link::HidTransport>()> makeUsb;
  // Standard input, for `-` in place of a file; null: the process's.
  std::istream* in = nullptr;
  // `watch` asks this before each wait for device events; null: until interrupted
  // (watch_interruption.h). The
  // demonstration device (or null) is handed in, so that a test can plug and unplug it.
  std::function<bool(sim::DemoDevice*)> keepWatching;
};

// The user's interface language after the environment, as the window picks it: the first entry of
// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG. What POSIX systems go by (user_language.h).
res::Language languageFromEnvironment(const char* (*getenv)(const char*));

// The message for an exception that nobody expected: the program stopped, and what the ESC holds
// is not known.
std::u16string internalErrorText(const res::StringTable& strings, std::string_view what);

// The last resort of main(): tells the user on standard error (in the language of the
// environment) and returns kExitInternalError. Never throws.
int reportInternalError(std::string_view what) noexcept;

// Runs trimwerk-cli with `arguments` (without the program name) and returns the exit code.
int runCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment);

}  // namespace trimwerk::cli
