// What an adapter tells of itself in its information reply: its mode, the ESC's status and its
// firmware words. One record for all who hold it: the reply as read, the open session that keeps
// it, and the simulated adapter that tells it.
#pragma once

#include <cstdint>

namespace trimwerk::link {

struct AdapterIdentity {
  // 0 is normal operation and fills the first group; any other value is the bootloader and fills
  // the second. The fields of the other group stay 0.
  std::uint8_t mode = 0;

  // Normal operation.
  std::uint16_t escStatus = 0;  // 3: an ESC is attached and answering
  std::uint16_t escStatusAux = 0;
  std::uint32_t adapterVersion = 0;  // in the bootloader: the second flash information word
  std::uint32_t adapterAux = 0;      // in the bootloader: the third flash information word

  // The bootloader, in place of the status words.
  std::uint8_t bootByte4 = 0;
  std::uint16_t bootWord5 = 0;
  std::uint32_t bootDword7 = 0;
  std::uint32_t bootDword11 = 0;
  std::uint8_t bootByte15 = 0;

  bool inBootloader() const { return mode != 0; }
  friend bool operator==(const AdapterIdentity&, const AdapterIdentity&) = default;
};

}  // namespace trimwerk::link
