// Sessions, blocks and readable write lists for the window-logic tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "link/adapter_session.h"
#include "params/esc_parameter_block.h"
#include "ui/view_writes.h"

namespace trimwerk::ui {

// gtest prints the alternatives of a write list through these.
inline void PrintTo(const SetWindowTitle& w, std::ostream* os) {
  *os << "title " << ::testing::PrintToString(w.text);
}
inline void PrintTo(const SetControlText& w, std::ostream* os) {
  *os << "text " << w.controlId << " " << ::testing::PrintToString(w.text);
}
inline void PrintTo(const SetControlEnabled& w, std::ostream* os) {
  *os << "enable " << w.controlId << " " << (w.enabled ? "on" : "off");
}
inline void PrintTo(const SetListSelection& w, std::ostream* os) {
  *os << "select " << w.controlId << " item " << w.index;
}
inline void PrintTo(const SetCheckState& w, std::ostream* os) {
  *os << "check " << w.controlId << " " << (w.checked ? "set" : "clear");
}

namespace testing {

// EscTypeCodes: family code in bits 12..23, size number in bits 0..11.
inline constexpr std::uint32_t kOrca60 = 0x64000 | 60;
inline constexpr std::uint32_t kTalon60 = 0xC8000 | 60;
inline constexpr std::uint32_t kVesta60 = 0x12C000 | 60;
inline constexpr std::uint32_t kUnknownFamily60 = 0x190000 | 60;  // family code 400
inline constexpr std::uint32_t kNoSession = 0;

// A device that is never used: it only makes a session open.
class IdleDevice : public link::HidDevice {
 public:
  std::optional<link::HidAttributes> attributes() override { return std::nullopt; }
  std::optional<link::HidReportLengths> reportLengths() override { return std::nullopt; }
  bool writeReport(std::span<const std::uint8_t>) override { return false; }
  link::HidRead readReport(std::span<std::uint8_t>, std::chrono::milliseconds) override {
    return {link::HidReadResult::Failed, 0};
  }
  std::uint32_t lastError() const override { return 0; }
};

struct SessionSetup {
  bool open = true;
  std::uint32_t escTypeCode = 0;
  std::uint16_t productId = 1;
  std::uint32_t adapterVersion = 0;
  std::uint32_t escBootloaderVersion = 0;
  std::uint16_t descriptorRevision = 0;
  std::uint16_t escFirmwareVersion = 0;
};

inline void putLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value,
                            std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A session as the connection leaves it: descriptor bytes 2..3 revision, 4..5 firmware version;
// type record bytes 0..3 EscTypeCode, 4..7 bootloader version.
inline link::AdapterSession makeSession(const SessionSetup& setup) {
  link::AdapterSession session;
  if (setup.open)
    session.deviceHandle = std::make_unique<IdleDevice>();
  session.productId = setup.productId;
  session.adapter.adapterVersion = setup.adapterVersion;
  putLittleEndian(session.escDescriptor, 2, setup.descriptorRevision, 2);
  putLittleEndian(session.escDescriptor, 4, setup.escFirmwareVersion, 2);
  putLittleEndian(session.escTypeRecord, 0, setup.escTypeCode, 4);
  putLittleEndian(session.escTypeRecord, 4, setup.escBootloaderVersion, 4);
  return session;
}

inline link::AdapterSession openSession(std::uint32_t escTypeCode,
                                        std::uint16_t descriptorRevision = 0) {
  SessionSetup setup;
  setup.escTypeCode = escTypeCode;
  setup.descriptorRevision = descriptorRevision;
  return makeSession(setup);
}

// Sets a block word from a plain number (the block's own set() wants the word's exact type).
inline void put(params::EscParameterBlock& block, params::U16Field f, std::uint16_t value) {
  block.set(f, value);
}
inline void put(params::EscParameterBlock& block, params::U32Field f, std::uint32_t value) {
  block.set(f, value);
}

// A block whose every byte is set, so that a test sees any byte an editor should not touch.
inline params::EscParameterBlock patternedBlock(std::uint16_t blockLength) {
  params::EscParameterBlock block;
  auto bytes = block.bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  put(block, params::field::blockLength, blockLength);
  return block;
}

}  // namespace testing
}  // namespace trimwerk::ui
