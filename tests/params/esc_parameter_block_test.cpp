/*
 * Tests EscParameterBlock, a 92-byte buffer whose named fields are little-endian words at fixed
 * offsets, along with the bounds-checked little-endian helpers it builds on. The blockLength word
 * alone selects the form: exactly 92 means extended, and any other value means standard. formBytes
 * gives the slice of the form, and sameBlockBytes compares that slice. The standard checksum slot
 * at 76..79 shares bytes with the first extended words, so the meaning of those bytes depends on
 * the form. blockLengthKeptBy maps a type code and a firmware number to the length an ESC keeps.
 */
#include "params/esc_parameter_block.h"

#include <gtest/gtest.h>

#include "params/little_endian.h"
#include "support/hex.h"

namespace trimwerk::params {
namespace {

using testing::hexFromBytes;

TEST(EscParameterBlock, StartsAllZero) {
  EscParameterBlock block;
  for (std::uint8_t b : block.bytes())
    EXPECT_EQ(b, 0);
  // A fresh block has length 0, so it starts in the standard form.
  EXPECT_EQ(block.blockLength(), 0);
}

// Each write lands at its field's offset, lowest byte first, and get returns the same value for
// both 2- and 4-byte fields.
TEST(EscParameterBlock, WordsAreLittleEndianAtTheirOffsets) {
  EscParameterBlock block;
  block.set(field::flags, 0x0003A207u);
  block.set(field::becVoltage, std::uint16_t{5600});  // 0x15E0
  block.set(field::opaque68, 24000u);                 // 0x00005DC0
  block.set(field::settingsChecksumExtended, 0xFFFEDCBAu);

  const auto bytes = block.bytes();
  EXPECT_EQ(hexFromBytes(bytes.subspan(4, 4)), "07 a2 03 00");
  EXPECT_EQ(hexFromBytes(bytes.subspan(16, 2)), "e0 15");
  EXPECT_EQ(hexFromBytes(bytes.subspan(68, 4)), "c0 5d 00 00");
  EXPECT_EQ(hexFromBytes(bytes.subspan(88, 4)), "ba dc fe ff");

  EXPECT_EQ(block.get(field::flags), 0x0003A207u);
  EXPECT_EQ(block.get(field::becVoltage), 5600);
  EXPECT_EQ(block.get(field::settingsChecksumExtended), 0xFFFEDCBAu);
}

TEST(EscParameterBlock, FormFollowsBlockLengthAlone) {
  EscParameterBlock block;
  // Only exactly 92 selects the extended form; the neighbours 91 and 93 do not, and neither does
  // 0xFFFF.
  for (std::uint16_t length : {0, 4, 80, 91, 93, 0xFFFF}) {
    block.set(field::blockLength, length);
    EXPECT_FALSE(block.isExtendedForm()) << length;
  }
  block.set(field::blockLength, std::uint16_t{92});
  EXPECT_TRUE(block.isExtendedForm());
}

TEST(EscParameterBlock, ExtendedWordsShareBytesWithTheStandardChecksum) {
  EscParameterBlock block;
  block.set(field::packCutoff, std::uint16_t{14300});     // 0x37DC
  block.set(field::maxMotorCurrent, std::uint16_t{250});  // 0x00FA
  // packCutoff fills bytes 76..77 and maxMotorCurrent fills 78..79, so the 32-bit word read there
  // is (0x00FA << 16) | 0x37DC.
  EXPECT_EQ(block.get(field::settingsChecksumStandard), 0x00FA37DCu);
}

// Only a TALON with firmware 4 keeps its settings in the 92-byte form.
TEST(EscParameterBlock, TheFormAnEscKeepsFollowsFamilyAndFirmware) {
  struct Case {
    std::uint32_t typeCode;
    std::uint16_t firmware;
    std::uint16_t length;
  };
  // Each type code holds a family number from bit 12 up and a size in the low bits. Only family
  // 200 with firmware 4 gives 92, whatever the size, and a code of 0 gives 80.
  const Case cases[] = {
      {(200u << 12) | 200, 4, 92},  // TALON 200, firmware 4
      {(200u << 12) | 60, 4, 92},   // TALON 60, firmware 4
      {(200u << 12) | 200, 3, 80},  // TALON, firmware 3
      {(200u << 12) | 200, 5, 80},  // TALON, firmware 5
      {(100u << 12) | 60, 4, 80},   // ORCA, firmware 4
      {(300u << 12) | 120, 4, 80},  // VESTA Zev, firmware 4
      {0, 4, 80},                   // no ESC
  };
  for (const Case& c : cases)
    EXPECT_EQ(blockLengthKeptBy(c.typeCode, c.firmware), c.length)
        << c.typeCode << " " << c.firmware;
}

// Two blocks are the same when their forms and the bytes of the form agree; the buffer behind an
// 80-byte block belongs to no block.
TEST(EscParameterBlock, SameBlockBytesComparesTheBytesOfTheForm) {
  EscParameterBlock a;
  a.set(field::blockLength, std::uint16_t{80});
  a.set(field::becVoltage, std::uint16_t{5600});
  EscParameterBlock b = a;
  b.set(field::capacityWarning, std::uint16_t{7});  // byte 86: behind the 80-byte form
  // Byte 86 lies past the 80-byte form, so the difference there is ignored.
  EXPECT_TRUE(sameBlockBytes(a, b));
  EXPECT_EQ(a.formBytes().size(), 80u);

  b.set(field::gearRatio, std::uint16_t{350});  // bytes 74..75: inside it
  EXPECT_FALSE(sameBlockBytes(a, b));

  EscParameterBlock extended = a;
  extended.set(field::blockLength, std::uint16_t{92});
  EscParameterBlock otherExtended = extended;
  EXPECT_TRUE(sameBlockBytes(extended, otherExtended));
  otherExtended.set(field::capacityWarning, std::uint16_t{7});
  EXPECT_FALSE(sameBlockBytes(extended, otherExtended));
  // Equal bytes are not enough when one block is 80 bytes long and the other 92.
  EXPECT_FALSE(sameBlockBytes(a, extended));  // another form

  EscParameterBlock odd;
  odd.set(field::blockLength, std::uint16_t{0xFFFF});  // never more than the buffer
  // formBytes is clamped to the 92-byte buffer, even though 0xFFFF does not select the extended
  // form.
  EXPECT_EQ(odd.formBytes().size(), 92u);
  EXPECT_TRUE(sameBlockBytes(odd, odd));
}

// One bounds case: the buffer size, the start offset, the word width, and whether the access must
// succeed.
struct LittleEndianCase {
  std::size_t size, offset, width;
  bool fits;
};

class LittleEndianBounds : public ::testing::TestWithParam<LittleEndianCase> {};

TEST_P(LittleEndianBounds, RefusesWhatDoesNotFit) {
  const auto& c = GetParam();
  std::vector<std::uint8_t> buffer(c.size, 0xAA);
  // A write reports whether it happened, and a read returns an empty optional when it refuses.
  EXPECT_EQ(writeLittleEndian(buffer, c.offset, c.width, 0x11223344u), c.fits);
  EXPECT_EQ(readLittleEndian(buffer, c.offset, c.width).has_value(), c.fits);
  // Every 0xAA fill byte must survive a refused write, so the bounds check runs before any byte is
  // written.
  if (!c.fits) {
    for (std::uint8_t b : buffer)
      EXPECT_EQ(b, 0xAA) << "a refused write changed the buffer";
  }
}

// An access ending exactly at the buffer end (size 4 with 0/4 or 2/2) is allowed. Width 3 is
// refused even where it fits. Offset SIZE_MAX must be refused rather than let offset plus width
// wrap around.
INSTANTIATE_TEST_SUITE_P(
    Cases, LittleEndianBounds,
    ::testing::Values(LittleEndianCase{4, 0, 4, true}, LittleEndianCase{4, 1, 4, false},
                      LittleEndianCase{4, 2, 2, true}, LittleEndianCase{4, 3, 2, false},
                      LittleEndianCase{4, 4, 1, false}, LittleEndianCase{0, 0, 1, false},
                      LittleEndianCase{8, SIZE_MAX, 2, false}, LittleEndianCase{8, 0, 3, false}));

// The write at offset 1 is unaligned; readU16 at offset 4 takes the bytes ff 00 and gives 0x00FF.
TEST(LittleEndian, ReadsWhatItWrote) {
  std::uint8_t buffer[6] = {};
  ASSERT_TRUE(writeU32(buffer, 1, 0xFFFFFFE0u));
  EXPECT_EQ(hexFromBytes(buffer), "00 e0 ff ff ff 00");
  EXPECT_EQ(readU32(buffer, 1), 0xFFFFFFE0u);
  EXPECT_EQ(readU16(buffer, 4), 0x00FFu);
}

}  // namespace
}  // namespace trimwerk::params
