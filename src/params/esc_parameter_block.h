// The ESC's settings block as it lies in the ESC's EEPROM from address 0: a little-endian record
// of 80 bytes (standard form) or 92 bytes (extended form, TALON with firmware version 4). The
// program keeps one block in a 92-byte buffer; its first word, blockLength, tells the form.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "params/esc_type.h"
#include "params/little_endian.h"

namespace trimwerk::params {

// A named word of the block: its offset, and its width by type (u16 or u32).
template <typename Word>
struct BlockField {
  static_assert(std::is_same_v<Word, std::uint16_t> || std::is_same_v<Word, std::uint32_t>);
  std::size_t offset;
  static constexpr std::size_t width = sizeof(Word);
};
using U16Field = BlockField<std::uint16_t>;
using U32Field = BlockField<std::uint32_t>;

// Every named word of the block, in the units the ESC uses.
namespace field {
// Common part, bytes 0..75.
inline constexpr U16Field blockLength{0};    // whole block in bytes: 80 or 92
inline constexpr U16Field blockVersion{2};   // layout tag written by the defaults
inline constexpr U32Field flags{4};          // option bits, see flags.h
inline constexpr U16Field cutoffNiMh{8};     // per-cell cut-off, NiMh/NiCd, mV
inline constexpr U16Field cutoffLiPo{10};    // per-cell cut-off, LiPo, mV
inline constexpr U16Field cutoffLiFePo{12};  // per-cell cut-off, LiFePo, mV
inline constexpr U16Field opaque14{14};
inline constexpr U16Field becVoltage{16};  // BEC output, mV
inline constexpr U16Field opaque18{18};
inline constexpr U16Field fixTiming{20};  // fixed motor timing, degrees
inline constexpr U16Field opaque22{22};
inline constexpr U16Field opaque24{24};
inline constexpr U16Field opaque26{26};
inline constexpr U16Field opaque28{28};
inline constexpr U16Field opaque30{30};
inline constexpr U16Field opaque32{32};
inline constexpr U16Field slewRatePos{34};  // ms
inline constexpr U16Field slewRateNeg{36};  // ms
inline constexpr U16Field spoolUpTime{38};  // governor spool-up, ms
inline constexpr U16Field pPart{40};        // governor P gain, 0..10
inline constexpr U16Field iPartRiComp{42};  // ORCA: governor I gain; others: Ri compensation, mOhm
inline constexpr U16Field capacityLimit{44};  // tenths of an Ah, 0 = off
inline constexpr U16Field opaque46{46};       // never written by the program
inline constexpr U32Field opaque48{48};
inline constexpr U16Field opaque52{52};
inline constexpr U16Field opaque54{54};
inline constexpr U16Field opaque56{56};
inline constexpr U16Field opaque58{58};
inline constexpr U16Field opaque60{60};
inline constexpr U16Field opaque62{62};
inline constexpr U16Field opaque64{64};
inline constexpr U16Field opaque66{66};
inline constexpr U32Field opaque68{68};
inline constexpr U16Field poleCount{72};  // even, 2..32
inline constexpr U16Field gearRatio{74};  // hundredths, 100 = 1.00:1

// Standard form (80 bytes): the checksum follows the common part.
inline constexpr U32Field settingsChecksumStandard{76};

// Extended form (92 bytes): six warning limits, then the checksum.
inline constexpr U16Field packCutoff{76};       // whole-pack cut-off, mV
inline constexpr U16Field maxMotorCurrent{78};  // A
inline constexpr U16Field maxFetTemp{80};       // °C
inline constexpr U16Field maxBecTemp{82};       // °C
inline constexpr U16Field maxBecCurrent{84};    // mA
inline constexpr U16Field capacityWarning{86};  // tenths of an Ah, 0 = off
inline constexpr U32Field settingsChecksumExtended{88};
}  // namespace field

inline constexpr std::size_t kStandardBlockLength = 80;
inline constexpr std::size_t kExtendedBlockLength = 92;

// The TALON firmware that keeps its settings in the extended form.
inline constexpr std::uint16_t kExtendedFormFirmware = 4;

// The form an ESC's firmware keeps its settings in, by the ESC's type code and firmware version:
// 92 bytes for a TALON with firmware 4, 80 for every other ESC.
constexpr std::uint16_t blockLengthKeptBy(std::uint32_t escTypeCode,
                                          std::uint16_t escFirmwareVersion) {
  const bool extended =
      EscType::fromTypeCode(escTypeCode).isTalon() && escFirmwareVersion == kExtendedFormFirmware;
  return static_cast<std::uint16_t>(extended ? kExtendedBlockLength : kStandardBlockLength);
}

class EscParameterBlock {
 public:
  static constexpr std::size_t kCapacity = kExtendedBlockLength;

  // A new block is all zero, as at program start.
  EscParameterBlock() = default;

  // Every named field lies inside the 92-byte buffer, so these accesses cannot fail.
  template <typename Word>
  Word get(BlockField<Word> f) const {
    return static_cast<Word>(readLittleEndian(bytes_, f.offset, BlockField<Word>::width).value());
  }
  template <typename Word>
  void set(BlockField<Word> f, Word value) {
    writeLittleEndian(bytes_, f.offset, BlockField<Word>::width, value);
  }

  std::uint16_t blockLength() const { return get(field::blockLength); }
  bool isExtendedForm() const { return blockLength() == kExtendedBlockLength; }

  // The whole 92-byte buffer, as the transfer reads and writes it.
  std::span<std::uint8_t, kCapacity> bytes() { return bytes_; }
  std::span<const std::uint8_t, kCapacity> bytes() const { return bytes_; }

  // The bytes of the block's form: as many as blockLength says, never more than the buffer. What
  // a file keeps and what comparisons compare; the rest of the buffer belongs to no block.
  std::span<const std::uint8_t> formBytes() const {
    return bytes().first(std::min<std::size_t>(blockLength(), kCapacity));
  }

  friend bool operator==(const EscParameterBlock&, const EscParameterBlock&) = default;

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
};

// The same form and the same bytes in it: what a store's read-back, the window's changes and the
// newest backup are judged by.
inline bool sameBlockBytes(const EscParameterBlock& a, const EscParameterBlock& b) {
  return a.blockLength() == b.blockLength() && std::ranges::equal(a.formBytes(), b.formBytes());
}

}  // namespace trimwerk::params
