/*
 * Tests the three routines that fill a block with per-model defaults: applyOrcaDefaults,
 * applyTalonVestaDefaults, and applyExtendedTalonDefaults, which also takes a size. Each image
 * case runs one routine on a patterned block and compares all 92 bytes, which pins both the values
 * written and every byte left alone. Another test checks each stored checksum against a fresh
 * computeChecksum: the standard slot for the first two routines, and the extended slot plus a
 * length of 92 for the third. A model type outside 1..4 must leave the block untouched.
 */
#include "params/model_defaults.h"

#include <gtest/gtest.h>

#include "params/checksum.h"
#include "support/hex.h"

namespace trimwerk::params {
namespace {

using testing::bytesFromHex;
using testing::hexFromBytes;

// Every byte distinct from its neighbours, so a field the routine must not touch shows up.
EscParameterBlock patternedBlock() {
  EscParameterBlock block;
  const auto bytes = block.bytes();
  // Byte i holds (i * 7 + 3) mod 256, so byte 0 is 0x03, byte 36 is 0xff and byte 37 wraps to
  // 0x06.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return block;
}

// This is the text of that pattern. The image test asserts it first, so a drift between the two is
// reported as such rather than as a wrong image.
const char* const kPattern =
    "03 0a 11 18 1f 26 2d 34 3b 42 49 50 57 5e 65 6c 73 7a 81 88 8f 96 9d a4 ab b2 b9 c0 c7 ce "
    "d5 dc e3 ea f1 f8 ff 06 0d 14 1b 22 29 30 37 3e 45 4c 53 5a 61 68 6f 76 7d 84 8b 92 99 a0 "
    "a7 ae b5 bc c3 ca d1 d8 df e6 ed f4 fb 02 09 10 17 1e 25 2c 33 3a 41 48 4f 56 5d 64 6b 72 "
    "79 80";

struct ImageCase {
  const char* name;
  void (*apply)(EscParameterBlock&);
  // Holds all 92 bytes as hex text, so bytes a routine does not touch must still match the
  // pattern.
  const char* expected;  // all 92 bytes after the routine ran on the patterned block
};

class DefaultsImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(DefaultsImage, WritesTheTableAndLeavesTheRest) {
  // Stops the case when the starting block is not the documented pattern, because every expected
  // image assumes that start.
  ASSERT_EQ(hexFromBytes(patternedBlock().bytes()), kPattern);
  EscParameterBlock block = patternedBlock();
  GetParam().apply(block);
  // The expected text is parsed and formatted again, so both sides use hexFromBytes's spacing and
  // case.
  EXPECT_EQ(hexFromBytes(block.bytes()), hexFromBytes(bytesFromHex(GetParam().expected)));
}

// The checksum in each image sits in the slot its form uses, which is 76..79 for the 80-byte
// routines and 88..91 for the extended one. The checksum test further down rechecks those slots
// independently of these images.
INSTANTIATE_TEST_SUITE_P(
    Routines, DefaultsImage,
    ::testing::Values(
        ImageCase{"OrcaSailPlane",
                  [](EscParameterBlock& b) { applyOrcaDefaults(b, ModelType::SailPlane); },
                  "50 00 04 01 15 03 00 00 20 03 b8 0b fc 08 90 01 e0 15 d0 07 05 00 ff ff ff ff "
                  "ff ff 99 01 99 01 f5 00 f4 01 c8 00 e0 2e 04 00 04 00 80 00 45 4c 30 75 00 00 "
                  "f4 01 88 13 10 27 05 00 64 00 b5 bc c3 ca d1 d8 df e6 ed f4 fb 02 09 10 b2 40 "
                  "f7 ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        ImageCase{"OrcaSportsPlane",
                  [](EscParameterBlock& b) { applyOrcaDefaults(b, ModelType::SportsPlane); },
                  "50 00 04 01 14 02 00 00 20 03 b8 0b fc 08 20 03 e0 15 d0 07 05 00 ff ff ff ff "
                  "ff ff 99 01 99 01 f5 00 f4 01 c8 00 e0 2e 04 00 04 00 80 00 45 4c 30 75 00 00 "
                  "f4 01 88 13 10 27 05 00 64 00 b5 bc c3 ca d1 d8 df e6 ed f4 fb 02 09 10 23 40 "
                  "f7 ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        // Helicopter sets opaque32 (bytes 32..33) to 2048.
        ImageCase{"OrcaHelicopter",
                  [](EscParameterBlock& b) { applyOrcaDefaults(b, ModelType::Helicopter); },
                  "50 00 04 01 24 12 00 00 20 03 b8 0b fc 08 20 03 e0 15 d0 07 05 00 ff ff ff ff "
                  "ff ff 99 01 99 01 00 08 f4 01 c8 00 e0 2e 04 00 04 00 80 00 45 4c 30 75 00 00 "
                  "f4 01 88 13 10 27 05 00 64 00 b5 bc c3 ca d1 d8 df e6 ed f4 fb 02 09 10 08 29 "
                  "f7 ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        // RC Car keeps the flags word (bytes 4..7) of the block it was given.
        ImageCase{"OrcaRcCar", [](EscParameterBlock& b) { applyOrcaDefaults(b, ModelType::RcCar); },
                  "50 00 04 01 1f 26 2d 34 20 03 b8 0b fc 08 20 03 e0 15 d0 07 05 00 ff ff ff ff "
                  "ff ff 99 01 99 01 f5 00 f4 01 c8 00 e0 2e 04 00 04 00 80 00 45 4c 30 75 00 00 "
                  "f4 01 88 13 10 27 05 00 64 00 b5 bc c3 ca d1 d8 df e6 ed f4 fb 02 09 10 eb e7 "
                  "f6 ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        ImageCase{"TalonSailPlane",
                  [](EscParameterBlock& b) { applyTalonVestaDefaults(b, ModelType::SailPlane); },
                  "50 00 00 04 15 03 01 00 20 03 b8 0b fc 08 f4 01 e0 15 d0 07 05 00 00 00 00 00 "
                  "00 00 47 01 cc 00 28 00 e8 03 c8 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
                  "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 61 42 "
                  "fd ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        ImageCase{"TalonSportsPlane",
                  [](EscParameterBlock& b) { applyTalonVestaDefaults(b, ModelType::SportsPlane); },
                  "50 00 00 04 14 02 01 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
                  "00 00 47 01 cc 00 28 00 e8 03 c8 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
                  "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 6e 41 "
                  "fd ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        ImageCase{"TalonHelicopter",
                  [](EscParameterBlock& b) { applyTalonVestaDefaults(b, ModelType::Helicopter); },
                  "50 00 00 04 24 52 01 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
                  "00 00 55 05 00 00 55 05 40 1f a0 0f e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
                  "2c 01 7d 84 8b 92 28 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 e8 be "
                  "fc ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        ImageCase{"TalonRcCar",
                  [](EscParameterBlock& b) { applyTalonVestaDefaults(b, ModelType::RcCar); },
                  "50 00 00 04 07 a2 03 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
                  "00 00 47 01 cc 00 28 00 c8 00 64 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
                  "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 fd a4 "
                  "fc ff 33 3a 41 48 4f 56 5d 64 6b 72 79 80"},
        // Size 160: 200 A and 8750 mA; capacityWarning (86..87) keeps 5d 64.
        ImageCase{
            "ExtendedSailPlaneSize160",
            [](EscParameterBlock& b) { applyExtendedTalonDefaults(b, ModelType::SailPlane, 160); },
            "5c 00 00 04 15 03 01 00 20 03 b8 0b fc 08 f4 01 e0 15 d0 07 05 00 00 00 00 00 "
            "00 00 47 01 cc 00 28 00 e8 03 c8 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
            "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 dc 37 "
            "c8 00 5a 00 5a 00 2e 22 5d 64 72 82 fc ff"},
        // Size 200: 250 A and 12500 mA.
        ImageCase{"ExtendedSportsPlaneSize200",
                  [](EscParameterBlock& b) {
                    applyExtendedTalonDefaults(b, ModelType::SportsPlane, 200);
                  },
                  "5c 00 00 04 14 02 01 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
                  "00 00 47 01 cc 00 28 00 e8 03 c8 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
                  "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 dc 37 "
                  "fa 00 5a 00 5a 00 d4 30 5d 64 a7 72 fc ff"},
        ImageCase{
            "ExtendedHelicopterSize200",
            [](EscParameterBlock& b) { applyExtendedTalonDefaults(b, ModelType::Helicopter, 200); },
            "5c 00 00 04 24 52 01 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
            "00 00 55 05 00 00 55 05 40 1f a0 0f e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
            "2c 01 7d 84 8b 92 28 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 dc 37 "
            "fa 00 5a 00 5a 00 d4 30 5d 64 21 f0 fb ff"},
        // Any size other than 200, larger ones too: 200 A and 8750 mA.
        ImageCase{
            "ExtendedRcCarSize250",
            [](EscParameterBlock& b) { applyExtendedTalonDefaults(b, ModelType::RcCar, 250); },
            "5c 00 00 04 07 a2 03 00 20 03 b8 0b fc 08 e8 03 e0 15 d0 07 05 00 00 00 00 00 "
            "00 00 47 01 cc 00 28 00 c8 00 64 00 e0 2e 04 00 04 00 00 00 45 4c 30 75 00 00 "
            "2c 01 7d 84 8b 92 51 00 64 00 64 00 00 00 00 10 c0 5d 00 00 02 00 64 00 dc 37 "
            "c8 00 5a 00 5a 00 2e 22 5d 64 0e e5 fb ff"}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds the flags and three 16-bit words each routine should leave for one model type. Flags are
// compared as a whole word, so bits above 15 count.
struct OverrideCase {
  ModelType type;
  std::uint32_t orcaFlags;  // 0 where the ORCA routine keeps flags
  std::uint32_t talonFlags;
  std::uint16_t orcaOpaque14, talonOpaque14;
  std::uint16_t talonSlewPos, talonSlewNeg;
};

class ModelTypeOverrides : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(ModelTypeOverrides, SetFlagsAndTheirWords) {
  const auto& c = GetParam();
  EscParameterBlock orca;
  // This seed has only high bits set, so the test can tell whether the routine replaced the flags
  // word or kept it.
  orca.set(field::flags, 0xDEAD0000u);
  applyOrcaDefaults(orca, c.type);
  // A zero orcaFlags means "expect the seed back unchanged".
  EXPECT_EQ(orca.get(field::flags), c.orcaFlags == 0 ? 0xDEAD0000u : c.orcaFlags);
  EXPECT_EQ(orca.get(field::opaque14), c.orcaOpaque14);

  EscParameterBlock talon;
  // This block starts all zero, so every nonzero value checked here must have been written by the
  // routine.
  applyTalonVestaDefaults(talon, c.type);
  EXPECT_EQ(talon.get(field::flags), c.talonFlags);
  EXPECT_EQ(talon.get(field::opaque14), c.talonOpaque14);
  EXPECT_EQ(talon.get(field::slewRatePos), c.talonSlewPos);
  EXPECT_EQ(talon.get(field::slewRateNeg), c.talonSlewNeg);
}

INSTANTIATE_TEST_SUITE_P(
    All, ModelTypeOverrides,
    ::testing::Values(OverrideCase{ModelType::SailPlane, 0x315, 0x10315, 400, 500, 1000, 200},
                      OverrideCase{ModelType::SportsPlane, 0x214, 0x10214, 800, 1000, 1000, 200},
                      OverrideCase{ModelType::Helicopter, 0x1224, 0x15224, 800, 1000, 8000, 4000},
                      OverrideCase{ModelType::RcCar, 0, 0x3A207, 800, 1000, 200, 100}));

TEST(ModelDefaults, EveryRoutineLeavesAValidChecksumForItsForm) {
  // The routines act only on model types 1 to 4, so this loop covers each of them.
  for (int type = 1; type <= 4; ++type) {
    const auto modelType = static_cast<ModelType>(type);
    EscParameterBlock orca = patternedBlock(), talon = patternedBlock(), ext = patternedBlock();
    applyOrcaDefaults(orca, modelType);
    applyTalonVestaDefaults(talon, modelType);
    // Size 120 is not 200, so it takes the same branch as size 160 and size 250.
    applyExtendedTalonDefaults(ext, modelType, 120);
    // Each stored checksum must equal a fresh computeChecksum over the form the routine left. A
    // routine that changed a covered byte after storing the checksum would fail here.
    EXPECT_EQ(orca.get(field::settingsChecksumStandard), computeChecksum(orca)) << type;
    EXPECT_EQ(talon.get(field::settingsChecksumStandard), computeChecksum(talon)) << type;
    EXPECT_EQ(ext.blockLength(), 92) << type;
    EXPECT_EQ(ext.get(field::settingsChecksumExtended), computeChecksum(ext)) << type;
  }
}

TEST(ModelDefaults, ModelTypeOutsideOneToFourChangesNothing) {
  // 0, 5 and -1 all lie outside 1..4. All three routines run in turn, and none may write any byte,
  // not even the length or the checksum.
  for (int type : {0, 5, -1}) {
    const auto modelType = static_cast<ModelType>(type);
    EscParameterBlock block = patternedBlock();
    applyOrcaDefaults(block, modelType);
    applyTalonVestaDefaults(block, modelType);
    applyExtendedTalonDefaults(block, modelType, 200);
    EXPECT_EQ(hexFromBytes(block.bytes()), kPattern) << type;
  }
}

}  // namespace
}  // namespace trimwerk::params
