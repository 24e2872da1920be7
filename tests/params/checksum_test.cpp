/*
 * Tests the settings checksum. computeChecksum adds the covered bytes as 16-bit little-endian
 * words into a 32-bit sum and returns its complement. storeChecksum writes that value into the
 * slot the block's length selects. checksumCoveredLength reports how many bytes the sum covers.
 */
#include "params/checksum.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace trimwerk::params {
namespace {

using testing::hexFromBytes;

// Gives a zero block with only the length word set, so the checksum depends on the length and on
// whatever a test adds.
EscParameterBlock blockOfLength(std::uint16_t length) {
  EscParameterBlock block;
  block.set(field::blockLength, length);
  return block;
}

TEST(Checksum, AllZeroStandardBlockIsComplementOfItsLength) {
  const EscParameterBlock block = blockOfLength(80);
  // 80 is 0x50, and ~0x00000050 is 0xFFFFFFAF.
  EXPECT_EQ(computeChecksum(block), 0xFFFFFFAFu);
}

TEST(Checksum, CarriesAreNotFoldedBack) {
  // 0x0050 + 0xFFFF + 0x22F6 = 0x00012345.
  EscParameterBlock block = blockOfLength(80);
  block.set(field::opaque22, std::uint16_t{0xFFFF});
  block.set(field::opaque24, std::uint16_t{0x22F6});
  // ~0x00012345 is 0xFFFEDCBA, so the carry into bit 16 stays in the 32-bit sum instead of being
  // added back into the low word.
  EXPECT_EQ(computeChecksum(block), 0xFFFEDCBAu);
}

TEST(Checksum, StandardFormCoversBytes0To75AndStoresAt76) {
  EscParameterBlock block = blockOfLength(80);
  block.set(field::gearRatio, std::uint16_t{0x0100});   // bytes 74..75: covered
  block.set(field::maxFetTemp, std::uint16_t{0x7777});  // bytes 80..81: not covered
  block.set(field::settingsChecksumExtended, 0x12345678u);

  storeChecksum(block);

  // ~(0x50 + 0x100) = 0xFFFFFEAF at 76; bytes 80..91 as they were.
  EXPECT_EQ(hexFromBytes(block.bytes().subspan(76)),
            "af fe ff ff 77 77 00 00 00 00 00 00 78 56 34 12");
}

TEST(Checksum, ExtendedFormCoversWarningLimitsAndNeverTouchesThem) {
  EscParameterBlock block = blockOfLength(92);
  block.set(field::packCutoff, std::uint16_t{14300});    // 0x37DC
  block.set(field::capacityWarning, std::uint16_t{25});  // 0x0019

  storeChecksum(block);

  // ~(0x5C + 0x37DC + 0x19) = ~0x3851 = 0xFFFFC7AE.
  EXPECT_EQ(hexFromBytes(block.bytes().subspan(76)),
            "dc 37 00 00 00 00 00 00 00 00 19 00 ae c7 ff ff");
}

TEST(Checksum, EveryLengthButNinetyTwoIsTheStandardForm) {
  // For each of these lengths, the length word is the only nonzero covered value, so the stored
  // word is ~length; 96 gives 0xFFFFFF9F, and the extended slot at 88..91 stays zero.
  for (std::uint16_t length : {0, 4, 84, 88, 96}) {
    EscParameterBlock block = blockOfLength(length);
    EXPECT_EQ(checksumCoveredLength(block), 76u) << length;
    storeChecksum(block);
    EXPECT_EQ(block.get(field::settingsChecksumStandard), ~std::uint32_t{length}) << length;
    EXPECT_EQ(block.get(field::settingsChecksumExtended), 0u) << length;
  }
  // A length of 92 covers 88 bytes, ending just before the extended checksum slot at 88..91.
  EXPECT_EQ(checksumCoveredLength(blockOfLength(92)), 88u);
}

}  // namespace
}  // namespace trimwerk::params
