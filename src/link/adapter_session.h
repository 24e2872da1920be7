// The open connection to the programming adapter and what is known of the ESC behind it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/adapter_identity.h"
#include "link/hid_transport.h"
#include "params/esc_type.h"

namespace trimwerk::link {

inline constexpr std::uint16_t kVendorId = 0x21B8;
inline constexpr std::uint16_t kProductWavepuck = 1;
inline constexpr std::uint16_t kProductTuneCube = 2;
inline constexpr std::uint16_t kEscPresent = 3;  // escStatus of an attached, answering ESC

inline constexpr std::size_t kEscDescriptorSize = 32;
inline constexpr std::size_t kEscTypeRecordSize = 40;

// A session is open exactly when deviceHandle is set. The empty session has every field zero.
struct AdapterSession {
  std::unique_ptr<HidDevice> deviceHandle;
  std::optional<std::string> devicePath;
  std::uint32_t outputReportLength = 0;
  std::uint32_t inputReportLength = 0;
  AdapterIdentity adapter;  // as the adapter told it when identified
  std::array<std::uint8_t, kEscDescriptorSize> escDescriptor{};
  std::array<std::uint8_t, kEscTypeRecordSize> escTypeRecord{};
  std::uint16_t productId = 0;

  bool isOpen() const { return deviceHandle != nullptr; }

  // ESC descriptor bytes 2..3 and 4..5.
  std::uint16_t descriptorRevision() const;
  std::uint16_t escFirmwareVersion() const;
  // ESC type record bytes 0..3 and 4..7.
  std::uint32_t escTypeCode() const;
  std::uint32_t escBootloaderVersion() const;
};

// Closes the adapter if one is open and empties every field.
void resetSession(AdapterSession& session);

}  // namespace trimwerk::link
