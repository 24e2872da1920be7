// The far end of the link as plain data: a programming adapter and the ESC behind it. Tests copy
// a sample and change a field or two; the demonstration mode keeps one as its device. Nothing here
// knows about tests or about the transport that carries the reports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/adapter_commands.h"
#include "link/adapter_identity.h"
#include "link/adapter_protocol.h"
#include "link/adapter_session.h"

namespace trimwerk::sim {

// Error codes of the simulated adapter's error replies (its own choice; the program only shows
// them).
inline constexpr std::uint32_t kErrorUnknownCommand = 0x0001;
inline constexpr std::uint32_t kErrorBadArguments = 0x0002;  // length byte, flag or confirm word
inline constexpr std::uint32_t kErrorNoEsc = 0x0003;         // no ESC ready, or bootloader mode
inline constexpr std::uint32_t kErrorAddressRange = 0x0004;
inline constexpr std::uint32_t kErrorNotLocked = 0x0010;
inline constexpr std::uint32_t kErrorWriteProtected = 0x0011;
inline constexpr std::uint32_t kErrorNotErased = 0x0012;
inline constexpr std::uint32_t kErrorNoWriteAddress = 0x0013;

// The device's last-error values that the simulated adapter and its transport give: the numbers of
// Linux's errno values (what a real adapter gives there), the same on every platform, so that a
// demonstration shows the same numbers everywhere (mingw-w64's ETIMEDOUT, say, is 138, not 110).
inline constexpr std::uint32_t kOsErrorNoEntry = 2;        // ENOENT: no such device path
inline constexpr std::uint32_t kOsErrorIo = 5;             // EIO
inline constexpr std::uint32_t kOsErrorAccessDenied = 13;  // EACCES
inline constexpr std::uint32_t kOsErrorBusy = 16;          // EBUSY
inline constexpr std::uint32_t kOsErrorNoDevice = 19;      // ENODEV: unplugged
inline constexpr std::uint32_t kOsErrorInvalid = 22;       // EINVAL
inline constexpr std::uint32_t kOsErrorTimedOut = 110;     // ETIMEDOUT

// The ESC's settings page: the block lies in it from address 0.
inline constexpr std::size_t kSettingsPageBytes = 128;
inline constexpr std::uint8_t kErasedByte = 0xFF;

enum class FaultKind {
  ErrorReply,   // status 0xFF and `errorCode` in bytes 4..7; the command has no effect
  MissingEcho,  // SystemLock, FlashWriteProtect: byte 3 is not the flag sent; no effect
  WriteFails,   // the output report is not taken
  ReadFails,    // the command acts, but its answer cannot be read
  NoAnswer,     // the adapter never answers: the read times out
  CorruptData,  // WriteDataBlock: stored with one byte changed, answered as a success
  VanishAfter,  // acts and answers, then the adapter is gone as if unplugged
  ShortReply,   // the command acts, but only the first kShortReplyBytes of its answer arrive
  LateReply,    // the command acts, but its answer comes after the read has timed out
};

// What arrives of an answer cut short: report ID, status and byte 2, nothing a command reads.
inline constexpr std::size_t kShortReplyBytes = 3;

// A fault lying in wait for a command. It lets `skip` of the matching commands pass, then strikes
// `count` of them (0: every one from then on) and is used up. Each fault counts every matching
// command on its own; where two strike the same command, the one added first wins.
struct Fault {
  link::CommandCode command = link::CommandCode::GetAdapterInfo;
  FaultKind kind = FaultKind::ErrorReply;
  std::uint32_t errorCode = 0;
  std::uint32_t osError = kOsErrorIo;  // the device's last-error value after WriteFails, ReadFails
  unsigned skip = 0;
  unsigned count = 1;
  bool operator==(const Fault&) const = default;
};

struct SimulatedAdapter {
  // What the adapter tells of itself: mode, ESC status, firmware words. A ready adapter in normal
  // mode with an ESC present.
  link::AdapterIdentity identity{.mode = 0, .escStatus = link::kEscPresent};
  // The words at kAdapterFlashInfoAddress; the second is the firmware version.
  link::AdapterFlashInfo flashInfo{};

  // ESC: descriptor at EEPROM address -32, type record, settings page from address 0.
  std::array<std::uint8_t, link::kEscDescriptorSize> escDescriptor{};
  std::array<std::uint8_t, link::kEscTypeRecordSize> escTypeRecord{};
  std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(kSettingsPageBytes, kErasedByte);

  // Write side: a write needs the lock, the protection lifted, the page erased and the write
  // position assigned since the lock was set; each data block moves the position on.
  bool systemLocked = false;
  bool writeProtected = true;
  bool pageErased = false;
  std::optional<std::uint32_t> writePosition;

  std::vector<Fault> faults;

  bool escReady() const {
    return !identity.inBootloader() && identity.escStatus == link::kEscPresent;
  }
  bool operator==(const SimulatedAdapter&) const = default;
};

// A ready adapter in normal mode with a TALON of size 160 (descriptor revision 1025, firmware 3)
// holding an 80-byte standard block with a valid checksum.
SimulatedAdapter sampleAdapter();

// Puts an EscTypeCode into the type record (bytes 0..3) and the ESC bootloader version (4..7).
void setEscType(SimulatedAdapter& adapter, std::uint32_t escTypeCode,
                std::uint32_t escBootloaderVersion = 0);

// Puts descriptorRevision (bytes 2..3) and escFirmwareVersion (4..5) into the descriptor.
void setEscDescriptor(SimulatedAdapter& adapter, std::uint16_t descriptorRevision,
                      std::uint16_t escFirmwareVersion);

// Copies `bytes` to the settings page from address 0 (as much as fits).
void storeInEeprom(SimulatedAdapter& adapter, std::span<const std::uint8_t> bytes);

// Adds a fault that strikes the `occurrence`-th (1-based) `command` from now.
void failNth(SimulatedAdapter& adapter, link::CommandCode command, unsigned occurrence,
             FaultKind kind, std::uint32_t errorCode = 0);

}  // namespace trimwerk::sim
