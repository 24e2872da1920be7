// Shared by the state tests: the expected state of the "talon" preset, typed from its description,
// and a field-by-field comparison of two demonstration devices.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/simulated_hid_transport.h"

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

// Everything of the device that the program or the simulation can tell apart.
inline void expectSameDevice(const sim::SimulatedInterface& actual,
                             const sim::SimulatedInterface& expected) {
  EXPECT_EQ(actual.path, expected.path);
  EXPECT_EQ(actual.attributes.vendorId, expected.attributes.vendorId);
  EXPECT_EQ(actual.attributes.productId, expected.attributes.productId);
  EXPECT_EQ(actual.answersCommands, expected.answersCommands);
  EXPECT_EQ(actual.reportLengths.input, expected.reportLengths.input);
  EXPECT_EQ(actual.reportLengths.output, expected.reportLengths.output);
  const sim::SimulatedAdapter& a = actual.adapter;
  const sim::SimulatedAdapter& e = expected.adapter;
  EXPECT_EQ(a.identity.mode, e.identity.mode);
  EXPECT_EQ(a.identity.escStatus, e.identity.escStatus);
  EXPECT_EQ(a.identity.escStatusAux, e.identity.escStatusAux);
  EXPECT_EQ(a.identity.adapterVersion, e.identity.adapterVersion);
  EXPECT_EQ(a.identity.adapterAux, e.identity.adapterAux);
  EXPECT_EQ(a.identity.bootByte4, e.identity.bootByte4);
  EXPECT_EQ(a.identity.bootWord5, e.identity.bootWord5);
  EXPECT_EQ(a.identity.bootDword7, e.identity.bootDword7);
  EXPECT_EQ(a.identity.bootDword11, e.identity.bootDword11);
  EXPECT_EQ(a.identity.bootByte15, e.identity.bootByte15);
  EXPECT_EQ(a.flashInfo, e.flashInfo);
  EXPECT_EQ(a.escDescriptor, e.escDescriptor);
  EXPECT_EQ(a.escTypeRecord, e.escTypeRecord);
  EXPECT_EQ(a.eeprom, e.eeprom);
  EXPECT_EQ(a.systemLocked, e.systemLocked);
  EXPECT_EQ(a.writeProtected, e.writeProtected);
  EXPECT_EQ(a.pageErased, e.pageErased);
  EXPECT_EQ(a.writePosition, e.writePosition);
  EXPECT_EQ(a.faults.size(), e.faults.size());
}

}  // namespace trimwerk::testing
