/*
 * Builds the sample adapter and writes its byte fields through the little-endian writers. The type
 * record and descriptor take words at fixed offsets, the settings page takes a block copied from
 * address 0, and failNth appends a Fault to the adapter's list.
 */
#include "sim/simulated_adapter.h"

#include <algorithm>

#include "params/checksum.h"
#include "params/little_endian.h"
#include "params/model_defaults.h"

namespace trimwerk::sim {

SimulatedAdapter sampleAdapter() {
  SimulatedAdapter adapter;
  adapter.identity.adapterVersion = 0x00010300;
  adapter.flashInfo = {0x00000001, 0x00010300, 0x00000000};
  // The type code puts the TALON family value above bit 12 and the size 160 in the low twelve
  // bits.
  setEscType(adapter, (std::uint32_t{params::kFamilyTalon} << 12) | 160, 0x00000102);
  setEscDescriptor(adapter, 1025, 3);
  params::EscParameterBlock block;
  applyTalonVestaDefaults(block, params::ModelType::SportsPlane);
  // Only the first 80 bytes, the standard block, go to the page; the rest of the 128-byte page
  // stays erased.
  storeInEeprom(adapter, std::span(block.bytes()).first(params::kStandardBlockLength));
  return adapter;
}

void setEscType(SimulatedAdapter& adapter, std::uint32_t escTypeCode,
                std::uint32_t escBootloaderVersion) {
  params::writeU32(adapter.escTypeRecord, 0, escTypeCode);
  params::writeU32(adapter.escTypeRecord, 4, escBootloaderVersion);
}

void setEscDescriptor(SimulatedAdapter& adapter, std::uint16_t descriptorRevision,
                      std::uint16_t escFirmwareVersion) {
  params::writeU16(adapter.escDescriptor, 2, descriptorRevision);
  params::writeU16(adapter.escDescriptor, 4, escFirmwareVersion);
}

void storeInEeprom(SimulatedAdapter& adapter, std::span<const std::uint8_t> bytes) {
  // Bytes past the page are dropped. The page past the copied bytes keeps its old content, so a
  // short block does not erase what lies behind it.
  const std::size_t n = std::min(bytes.size(), adapter.eeprom.size());
  std::copy_n(bytes.begin(), n, adapter.eeprom.begin());
}

void failNth(SimulatedAdapter& adapter, link::CommandCode command, unsigned occurrence,
             FaultKind kind, std::uint32_t errorCode) {
  Fault fault;
  fault.command = command;
  fault.kind = kind;
  fault.errorCode = errorCode;
  // The occurrence is 1-based: the 3rd command means skip 2. An occurrence of 0 is treated like 1,
  // so the next matching command is struck.
  fault.skip = occurrence > 0 ? occurrence - 1 : 0;
  adapter.faults.push_back(fault);
}

}  // namespace trimwerk::sim
