// Settings files for the tests, built from typed byte images: a TALON 60 with the 92-byte block and
// an ORCA 40 with the 80-byte block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "params/esc_parameter_block.h"
#include "settings/settings_file.h"
#include "support/expected_checksum.h"
#include "support/hex.h"

namespace trimwerk::testing {

// TALON, extended form, without its checksum (bytes 88..91):
//   0 blockLength 92, 2 blockVersion 0x0104, 4 flags 0x00004604 (LiPo, auto timing, reverse
//   rotation, soft start), 8/10/12 cut-offs 1000, 3200, 2200 mV, 16 BEC 5600 mV, 34/36 slew rates
//   500 ms, 38 spool-up 10000 ms, 40 P part 5, 42 Ri comp 20 mOhm, 44 capacity limit 2.5 Ah,
//   72 poles 14, 74 gear ratio 3.50, 76 pack cut-off 12000 mV, 78 motor 100 A, 80 FET 90 °C,
//   82 BEC 80 °C, 84 BEC 5000 mA, 86 capacity warning 2.0 Ah.
inline constexpr const char* kTalonImage =
    "5c 00 04 01 04 46 00 00 e8 03 80 0c 98 08 00 00 e0 15 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 f4 01 f4 01 10 27 05 00 14 00 19 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "0e 00 5e 01 e0 2e 64 00 5a 00 50 00 88 13 14 00";

// ORCA, standard form, without its checksum (bytes 76..79): blockLength 80, flags 0x00000100
// (NiMh, fixed timing, under-voltage behaviour), NiMh cut-off 800 mV, BEC 6000 mV, fix timing
// 15 degrees, I part 3 (capacity word 30), gear-ratio word 100.
inline constexpr const char* kOrcaImage =
    "50 00 04 01 00 01 00 00 20 03 80 0c 98 08 00 00 70 17 00 00 0f 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 f4 01 f4 01 10 27 05 00 03 00 1e 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "0e 00 64 00";

// The image followed by its checksum (worked out here, not by the program), as a block.
inline params::EscParameterBlock blockWithChecksum(const char* image) {
  std::vector<std::uint8_t> bytes = bytesFromHex(image);
  const std::uint32_t checksum = expectedChecksum(bytes, bytes.size());
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(checksum >> (8 * i)));
  params::EscParameterBlock block;
  std::copy(bytes.begin(), bytes.end(), block.bytes().begin());
  return block;
}

// `block` with byte `offset` set to `value` and the checksum worked out again.
inline params::EscParameterBlock withByte(params::EscParameterBlock block, std::size_t offset,
                                          std::uint8_t value) {
  block.bytes()[offset] = value;
  const std::size_t covered = block.blockLength() == 92 ? 88 : 76;
  const std::uint32_t checksum = expectedChecksum(block.bytes(), covered);
  for (std::size_t i = 0; i < 4; ++i)
    block.bytes()[covered + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  return block;
}

inline settings::SettingsFile sampleFile(std::uint32_t escTypeCode, const char* image) {
  settings::SettingsFile file;
  file.savedAt = "2026-12-12T20:30:15Z";
  file.programName = "Trimwerk";
  file.programVersion = "1.1.0";
  file.esc.escTypeCode = escTypeCode;
  file.esc.escFirmwareVersion = 4;
  file.esc.descriptorRevision = 2;
  file.esc.escBootloaderVersion = 0x00010203;
  for (std::size_t i = 0; i < file.esc.descriptor.size(); ++i)
    file.esc.descriptor[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < file.esc.typeRecord.size(); ++i)
    file.esc.typeRecord[i] = static_cast<std::uint8_t>(0xA0 + i);
  file.adapter.productName = "WAVEPUCK";
  file.adapter.version = 0x00020001;
  file.block = blockWithChecksum(image);
  file.checksumValid = true;
  return file;
}

// TALON (200) size 60: type code 200 << 12 | 60.
inline constexpr std::uint32_t kTalon60 = 0x000C803C;
// ORCA (100) size 40.
inline constexpr std::uint32_t kOrca40 = 0x00064028;
// VESTA Zev (300) size 80.
inline constexpr std::uint32_t kVestaZev80 = 0x0012C050;

inline settings::SettingsFile talonFile() {
  return sampleFile(kTalon60, kTalonImage);
}
inline settings::SettingsFile orcaFile() {
  return sampleFile(kOrca40, kOrcaImage);
}

}  // namespace trimwerk::testing
