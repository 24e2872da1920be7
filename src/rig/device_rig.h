// The device set-up that both programs share, the window and trimwerk-cli: the adapter transport
// (USB, or the demonstration device from a preset or its state file, with its faults laid in
// wait), the report trace that can be started and stopped while the adapter is open, the
// demonstration state file kept after every write, and the locks that keep a second program off
// the same adapter or state file. The programs add only their own ways of telling the user.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "link/hid_transport.h"
#include "link/link_context.h"
#include "res/string_table.h"
#include "sim/demo_device.h"

namespace trimwerk::rig {

// What the run asks for.
struct RigRequest {
  std::optional<std::string> demoPreset;           // the demonstration device instead of USB
  std::optional<std::filesystem::path> demoState;  // its state file (with demoPreset only)
  std::vector<std::string> demoFaults;             // --demo-fault names, each armed once
  std::optional<std::filesystem::path> traceFile;  // a trace from the start
  // What a trace must never overwrite besides the state file: the backup folder and the settings
  // files the run reads or writes.
  std::filesystem::path backupFolder;
  std::vector<std::filesystem::path> filesInUse;
};

// A running trace stopped at its first failed write.
struct TraceStop {
  std::filesystem::path file;
  std::string reason;   // the system's words: "No space left on device"
  std::u16string text;  // TraceStopped for the user, with file and reason
};

// What the rig takes from the program around it.
struct RigEnvironment {
  const res::StringTable& strings;
  // The USB transport; null: the system's (hid::makeSystemHidTransport).
  std::function<std::unique_ptr<link::HidTransport>()> makeUsb;
  // Told once per trace, at its first failed write; the trace is closed and the run goes on.
  std::function<void(const TraceStop&)> traceStopped;
  // Told when the state file could not be saved after a write (the reason, one English line),
  // besides the message the store shows.
  std::function<void(const std::string&)> stateNotSaved;
};

// Why the set-up could not be made; the message names the file, in the user's language where the
// program has the text (the state file's own refusals are English, as the file's format is).
struct RigError {
  enum class Kind {
    Usage,         // an unknown demonstration fault
    StateRefused,  // the state file cannot be read, is refused, or could never be saved
    StateBusy,     // another program holds the state file's lock, or it cannot be locked
    TraceRefused,  // the trace file is refused
  };
  Kind kind = Kind::Usage;
  std::string message;
};

class DeviceRig {
 public:
  // Builds the transport the request names. The state file is locked first and stays locked for
  // the rig's life; a trace file, when asked for, is opened last.
  static std::variant<std::unique_ptr<DeviceRig>, RigError> open(const RigRequest& request,
                                                                 RigEnvironment environment);
  ~DeviceRig();
  DeviceRig(const DeviceRig&) = delete;
  DeviceRig& operator=(const DeviceRig&) = delete;

  // The transport for the link: the adapter's, with the trace always in the chain. It and every
  // device opened through it must not outlive the rig.
  link::HidTransport& transport();

  // The demonstration device; null on USB.
  sim::DemoDevice* demoDevice();

  // Keeps the demonstration's state file after every write through ctx.afterBlockWritten, before
  // the user hears how the write ended; a failed save is a failed write (see safe_store.h).
  // Nothing on USB. `ctx` must not outlive the rig.
  void attach(link::LinkContext& ctx);

  // Starts a trace into `file`, stopping one that runs. Returns the refusal (one line that names
  // the file) when the file is not taken; no trace runs then.
  std::optional<std::string> startTrace(const std::filesystem::path& file);
  void stopTrace();
  bool tracing() const;

 private:
  struct Parts;
  explicit DeviceRig(RigEnvironment environment);
  std::unique_ptr<Parts> parts_;
};

}  // namespace trimwerk::rig
