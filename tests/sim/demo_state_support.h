// Shared by the state tests: the expected state of the "talon" preset, typed from its description,
// and how a demonstration device reads in a failed comparison (devices are compared whole, with
// ==, so that a field added later is compared too).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/simulated_hid_transport.h"
#include "support/hex.h"

namespace trimwerk::testing {

// TALON / VESTA Zev "Sports plane" defaults with pole count 14, checksum 0xFFFEA4AF.
inline constexpr const char* kTalonEepromHex =
    "5000000414020100"
    "2003b80bfc08e803"
    "e015d00705000000"
    "000000004701cc00"
    "2800e803c800e02e"
    "0400040000000000"
    "307500002c010000"
    "0000510064006400"
    "00000010c05d0000"
    "0e006400afa4feff";

// The same with blockLength 92 and the warning limits of a size-200 TALON, checksum 0xFFFE3A45.
inline constexpr const char* kTalonExtEepromHex =
    "5c00000414020100"
    "2003b80bfc08e803"
    "e015d00705000000"
    "000000004701cc00"
    "2800e803c800e02e"
    "0400040000000000"
    "307500002c010000"
    "0000510064006400"
    "00000010c05d0000"
    "0e006400dc37fa00"
    "5a005a00d4300000"
    "453afeff";

inline std::string talonStateJson() {
  return std::string(
             "{\n"
             "  \"productId\": 1,\n"
             "  \"bootloaderMode\": 0,\n"
             "  \"escStatus\": 3,\n"
             "  \"adapterVersion\": 131840,\n"
             "  \"escTypeCode\": 819360,\n"
             "  \"escBootloaderVersion\": 513,\n"
             "  \"descriptorRevision\": 1024,\n"
             "  \"escFirmwareVersion\": 3,\n"
             "  \"eeprom\": \"") +
         kTalonEepromHex + "\"\n}\n";
}

}  // namespace trimwerk::testing

namespace trimwerk::sim {

// What tells two devices apart most often, for the message of a failed comparison.
inline void PrintTo(const SimulatedInterface& device, std::ostream* out) {
  const SimulatedAdapter& adapter = device.adapter;
  *out << "{path " << device.path << ", product " << device.attributes.productId << ", mode "
       << int{adapter.identity.mode} << ", escStatus " << adapter.identity.escStatus
       << ", adapterVersion " << adapter.identity.adapterVersion << ", descriptor "
       << testing::hexFromBytes(adapter.escDescriptor) << ", typeRecord "
       << testing::hexFromBytes(adapter.escTypeRecord) << ", eeprom "
       << testing::hexFromBytes(adapter.eeprom) << ", " << adapter.faults.size() << " faults}";
}

}  // namespace trimwerk::sim
