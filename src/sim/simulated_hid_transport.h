// A HidTransport over simulated HID interfaces: adapters that answer through the simulated
// firmware, unrelated devices, and interfaces that fail to open or to tell their attributes or
// report lengths. Plugging and unplugging reports arrival and removal at once; every report that
// passes is logged. Nothing ever waits: an adapter that does not answer times out at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/adapter_session.h"
#include "link/hid_transport.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::sim {

enum class OpenBehaviour { Opens, Fails, Denied, Busy };

struct SimulatedInterface {
  std::string path;
  link::HidAttributes attributes{link::kVendorId, link::kProductWavepuck};
  bool enumerationTellsAttributes = true;  // as on Linux
  OpenBehaviour openBehaviour = OpenBehaviour::Opens;
  bool attributesReadable = true;
  bool capabilitiesReadable = true;
  link::HidReportLengths reportLengths{link::kReportBufferSize, link::kReportBufferSize};
  bool answersCommands = true;  // false for devices that are no adapter
  // Input reports that arrive on each handle right after it is opened, before the program writes
  // anything: answers meant for another program that has the node open.
  std::vector<std::vector<std::uint8_t>> reportsAfterOpen;
  SimulatedAdapter adapter = sampleAdapter();
  bool operator==(const SimulatedInterface&) const = default;
};

// An adapter interface (product 1 WAVEPUCK, 2 TUNE-CUBE) with the sample adapter behind it.
SimulatedInterface adapterInterface(std::string path,
                                    std::uint16_t productId = link::kProductWavepuck);

// A HID interface that is no adapter and never answers.
SimulatedInterface unrelatedInterface(std::string path, std::uint16_t vendorId,
                                      std::uint16_t productId);

enum class ReportDirection {
  ToDevice,    // a write the program made, whether or not the device took it
  FromDevice,  // a report the program read
};

struct LoggedReport {
  std::string path;
  ReportDirection direction;
  std::vector<std::uint8_t> bytes;
};

class SimulatedHidTransport : public link::HidTransport {
 public:
  SimulatedHidTransport();
  ~SimulatedHidTransport() override;
  SimulatedHidTransport(const SimulatedHidTransport&) = delete;
  SimulatedHidTransport& operator=(const SimulatedHidTransport&) = delete;

  // Adds the interface at the end of the enumeration order and reports its arrival to every
  // registered sink. Returns the plugged-in interface, owned by the transport and valid while it
  // stays plugged in; null when a sink unplugged it again during the arrival.
  SimulatedInterface* plug(SimulatedInterface interface);

  // Removes the interface (its open handles fail from now on) and reports the removal. False when
  // no interface has this path.
  bool unplug(const std::string& path);

  // An interface that vanished by a fault (as if unplugged during a command), taken back so that
  // it can be plugged in again with its state; nullopt when none vanished under this path.
  std::optional<SimulatedInterface> takeVanished(const std::string& path);

  // Reports the removals of interfaces that vanished by a fault. The registrations' event loop
  // does this at its interval; tests call it.
  void deliverPendingRemovals();

  // The plugged-in interface with this path; null when there is none. Tests change its adapter
  // state through it.
  SimulatedInterface* find(const std::string& path);

  // An input report from the device that answers no command (a late answer, or one meant for
  // another program), queued behind what each open handle has still to read, as the kernel hands
  // every input report to every reader. Returns the number of handles it reached.
  int sendUnaskedReport(const std::string& path, const std::vector<std::uint8_t>& report);

  // How often the program opened the interface with this path (successfully or not).
  int timesOpened(const std::string& path) const;

  // Handles open on the interface with this path.
  int openHandleCount(const std::string& path) const;

  const std::vector<LoggedReport>& log() const;
  void clearLog();

  // Called with each report as it is logged (a test may act between two reports).
  std::function<void(const LoggedReport&)> reportObserver;

  // Called right after a command changed an adapter's settings page (the erase, each data block),
  // before its answer is read: what a power cut at that moment would leave in the ESC.
  std::function<void(const SimulatedInterface&)> pageWritten;

  // Make the device list, or the event registration, fail.
  bool failEnumeration = false;
  bool failWatch = false;

  std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override;
  std::unique_ptr<link::HidDevice> open(const std::string& path) override;
  std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink sink) override;
  std::uint32_t lastError() const override { return lastError_; }
  bool lastOpenDenied() const override { return lastOpenDenied_; }
  bool lastOpenBusy() const override { return lastOpenBusy_; }

  // Shared with the open handles and registrations, so that each may outlive the others.
  struct Slot;
  struct Shared;

 private:
  void deliver(const link::DeviceChange& change);

  std::shared_ptr<Shared> shared_;
  std::uint32_t lastError_ = 0;
  bool lastOpenDenied_ = false;
  bool lastOpenBusy_ = false;
};

}  // namespace trimwerk::sim
