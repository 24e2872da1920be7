// The platform's HID services as the adapter link needs them: the list of present HID interfaces,
// opening one, its attributes and report lengths, one report at a time in each direction, and
// arrival and removal events. The Linux and Windows backends (src/hid) and the simulated adapter
// (src/sim) implement it; the link sees nothing else of the platform.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trimwerk::link {

struct HidAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  bool operator==(const HidAttributes&) const = default;
};

// The largest input and output report of the device in bytes, report ID byte included.
struct HidReportLengths {
  std::uint32_t input = 0;
  std::uint32_t output = 0;
  bool operator==(const HidReportLengths&) const = default;
};

enum class HidReadResult { Ok, TimedOut, Failed };

// The outcome of one read and, when it is Ok, how many bytes of the report arrived (report ID
// byte included).
struct HidRead {
  HidReadResult result = HidReadResult::Failed;
  std::size_t length = 0;
};

// One open HID interface. Destroying it closes the device.
class HidDevice {
 public:
  virtual ~HidDevice() = default;

  // Vendor and product ID; nullopt when they cannot be read.
  virtual std::optional<HidAttributes> attributes() = 0;

  // Report lengths from the device's capabilities; nullopt when they cannot be read.
  virtual std::optional<HidReportLengths> reportLengths() = 0;

  // Writes one output report, report ID in byte 0. Returns true once it is written.
  virtual bool writeReport(std::span<const std::uint8_t> report) = 0;

  // Waits at most `timeout` for one input report and puts it into `report`, report ID in byte 0
  // (at most report.size() bytes; bytes the device did not send are left as they were). A zero
  // `timeout` only takes a report that is already waiting; finding none is no error and leaves
  // lastError() as it was.
  virtual HidRead readReport(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) = 0;

  // The OS error value of the last failed call on this device; 0 when there is none.
  virtual std::uint32_t lastError() const = 0;
};

// A present HID interface as the enumeration lists it.
struct HidInterfaceInfo {
  std::string path;
  // What the enumeration already knows of the device without opening it for use, where the
  // platform tells (Linux from sysfs, Windows from a handle without access rights): only adapters
  // are opened, and a failed open is explained.
  std::optional<HidAttributes> knownAttributes;
  // Tells this device apart from another that is plugged in later at the same path (Linux: its
  // sysfs device); empty where the platform does not tell.
  std::string instance = {};
};

enum class DeviceChangeKind { Arrival, Removal };

struct DeviceChange {
  DeviceChangeKind kind;
  std::string path;  // in the same form as HidInterfaceInfo::path
};

using DeviceChangeSink = std::function<void(const DeviceChange&)>;

// A registration for device arrival and removal. Destroying it unregisters.
class DeviceWatch {
 public:
  virtual ~DeviceWatch() = default;

  // A file descriptor that becomes readable when events are pending, for the event loop to watch;
  // -1 when there is none.
  virtual int eventDescriptor() const { return -1; }

  // How often the event loop must call dispatchPending() when there is no descriptor; zero when
  // the watch delivers its events by itself.
  virtual std::chrono::milliseconds pollInterval() const { return std::chrono::milliseconds{0}; }

  // Hands every pending event to the sink given at registration.
  virtual void dispatchPending() {}
};

class HidTransport {
 public:
  virtual ~HidTransport() = default;

  // The present HID interfaces in enumeration order; nullopt when the list cannot be obtained.
  virtual std::optional<std::vector<HidInterfaceInfo>> enumerate() = 0;

  // Opens a path for reading and writing; null when it cannot be opened (see lastError()).
  virtual std::unique_ptr<HidDevice> open(const std::string& path) = 0;

  // Registers `sink` for arrival and removal events; null when registration fails.
  virtual std::unique_ptr<DeviceWatch> watchDevices(DeviceChangeSink sink) = 0;

  // The OS error value of the last failed enumerate() or open(); 0 when there is none.
  virtual std::uint32_t lastError() const = 0;

  // True when the last failed open() was refused for lack of permission (the device exists but
  // the user may not use it), so the user can be told how to grant access.
  virtual bool lastOpenDenied() const { return false; }

  // True when the last failed open() found the device in use by another program that works with
  // it (another Trimwerk), so the user can be told why it is not taken.
  virtual bool lastOpenBusy() const { return false; }
};

// How the link waits between adapter commands. The program sleeps; tests record the pauses.
using PauseFunction = std::function<void(std::chrono::milliseconds)>;

}  // namespace trimwerk::link
