#include "ui/load_defaults.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "params/model_defaults.h"
#include "support/hex.h"
#include "ui/field_populate.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;
using trimwerk::testing::hexFromBytes;

std::string hex(const EscParameterBlock& block) {
  return hexFromBytes(block.bytes());
}

AdapterSession escSession(std::uint32_t typeCode, std::uint16_t firmwareVersion,
                          std::uint16_t descriptorRevision = 0) {
  SessionSetup setup;
  setup.escTypeCode = typeCode;
  setup.escFirmwareVersion = firmwareVersion;
  setup.descriptorRevision = descriptorRevision;
  return makeSession(setup);
}

struct RoutineCase {
  std::uint32_t typeCode;
  std::uint16_t firmwareVersion;
  DefaultsRoutine routine;
};

void PrintTo(const RoutineCase& c, std::ostream* os) {
  *os << "family " << ((c.typeCode >> 12) & 0xFFF) << " firmware " << c.firmwareVersion;
}

class DefaultsChoice : public ::testing::TestWithParam<RoutineCase> {};

// The block the chosen routine gives, made by calling that routine directly.
EscParameterBlock expectedBlock(DefaultsRoutine routine, EscParameterBlock block, ModelType type,
                                std::uint16_t size) {
  switch (routine) {
    case DefaultsRoutine::Orca:
      applyOrcaDefaults(block, type);
      break;
    case DefaultsRoutine::TalonVesta:
      applyTalonVestaDefaults(block, type);
      break;
    case DefaultsRoutine::ExtendedTalon:
      applyExtendedTalonDefaults(block, type, size);
      break;
    case DefaultsRoutine::None:
      break;
  }
  return block;
}

TEST_P(DefaultsChoice, RunsTheFamilysRoutineForEveryModelType) {
  const RoutineCase& c = GetParam();
  const AdapterSession session = escSession(c.typeCode, c.firmwareVersion);
  EXPECT_EQ(defaultsRoutineFor(session), c.routine);

  for (int result = 1; result <= 4; ++result) {
    EscParameterBlock block = patternedBlock(80);
    const EscParameterBlock expected =
        expectedBlock(c.routine, block, static_cast<ModelType>(result), sizeNumber(c.typeCode));
    const LoadDefaultsOutcome outcome = runLoadDefaults(result, session, block);
    EXPECT_EQ(outcome.routine, c.routine) << result;
    EXPECT_TRUE(outcome.repopulated) << result;
    EXPECT_EQ(hex(block), hex(expected)) << result;

    // The populate of the new block comes first, then the warning limits' enabled state.
    ViewWrites writes = fieldPopulateWrites(session, block);
    ASSERT_GE(outcome.writes.size(), writes.size() + 6);
    EXPECT_TRUE(std::equal(writes.begin(), writes.end(), outcome.writes.begin())) << result;
    EXPECT_EQ(outcome.writes.size(), writes.size() + 6) << result;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByFamilyAndFirmware, DefaultsChoice,
    ::testing::Values(RoutineCase{kOrca60, 4, DefaultsRoutine::Orca},
                      RoutineCase{kTalon60, 4, DefaultsRoutine::ExtendedTalon},
                      RoutineCase{0xC8000 | 200, 4, DefaultsRoutine::ExtendedTalon},
                      RoutineCase{kTalon60, 3, DefaultsRoutine::TalonVesta},
                      RoutineCase{kTalon60, 0xFFFF, DefaultsRoutine::TalonVesta},
                      RoutineCase{kVesta60, 4, DefaultsRoutine::TalonVesta},
                      RoutineCase{kUnknownFamily60, 4, DefaultsRoutine::None},
                      RoutineCase{kNoSession, 0, DefaultsRoutine::None}));

TEST(LoadDefaults, NoModelTypeChangesNothing) {
  const AdapterSession session = escSession(kTalon60, 4, 1025);
  for (int result : {0, -1, 5, 100}) {
    EscParameterBlock block = patternedBlock(80);
    const EscParameterBlock before = block;
    const LoadDefaultsOutcome outcome = runLoadDefaults(result, session, block);
    EXPECT_EQ(outcome.routine, DefaultsRoutine::None) << result;
    EXPECT_FALSE(outcome.repopulated) << result;
    EXPECT_TRUE(outcome.writes.empty()) << result;
    EXPECT_EQ(hex(block), hex(before)) << result;
  }
}

TEST(LoadDefaults, BlockForms) {
  struct Case {
    std::uint32_t typeCode;
    std::uint16_t firmwareVersion;
    std::uint16_t lengthAfter;
  };
  const Case cases[] = {{kTalon60, 4, 92}, {kTalon60, 5, 80}, {kVesta60, 4, 80}, {kOrca60, 4, 80}};
  for (const Case& c : cases) {
    EscParameterBlock block = patternedBlock(92);
    runLoadDefaults(3, escSession(c.typeCode, c.firmwareVersion), block);
    EXPECT_EQ(block.blockLength(), c.lengthAfter) << c.typeCode << " " << c.firmwareVersion;
  }
}

bool contains(const ViewWrites& writes, const ViewWrite& write) {
  return std::find(writes.begin(), writes.end(), write) != writes.end();
}

// The defaults may change the block's form, so the warning limits are enabled or disabled again.
TEST(LoadDefaults, WarningLimitsFollowTheNewForm) {
  EscParameterBlock block = patternedBlock(80);
  const LoadDefaultsOutcome extended = runLoadDefaults(1, escSession(kTalon60, 4, 1025), block);
  for (int id = 1028; id <= 1033; ++id)
    EXPECT_TRUE(contains(extended.writes, SetControlEnabled{id, true})) << id;

  block = patternedBlock(92);
  const LoadDefaultsOutcome standard = runLoadDefaults(1, escSession(kTalon60, 3, 1025), block);
  for (int id = 1028; id <= 1033; ++id)
    EXPECT_TRUE(contains(standard.writes, SetControlEnabled{id, false})) << id;
}

TEST(LoadDefaults, OrcaRcCarKeepsFlagsAndIsRepopulated) {
  EscParameterBlock block = patternedBlock(80);
  put(block, field::flags, 0x00000200u | 0xFFFF9810u);
  const LoadDefaultsOutcome outcome = runLoadDefaults(4, escSession(kOrca60, 0), block);
  EXPECT_EQ(block.get(field::flags), 0x00000200u | 0xFFFF9810u);
  EXPECT_TRUE(outcome.repopulated);
  EXPECT_TRUE(contains(outcome.writes, SetCheckState{1022, true}));
  EXPECT_TRUE(contains(outcome.writes, SetControlEnabled{1024, false}));
}

TEST(LoadDefaults, AutoTimingOfTheDefaultsDisablesFixTiming) {
  EscParameterBlock block = patternedBlock(80);
  put(block, field::flags, 0);
  const LoadDefaultsOutcome outcome = runLoadDefaults(2, escSession(kVesta60, 0), block);
  ASSERT_TRUE(block.get(field::flags) & 0x200u);
  EXPECT_TRUE(contains(outcome.writes, SetCheckState{1022, true}));
  EXPECT_TRUE(contains(outcome.writes, SetCheckState{1023, false}));
  EXPECT_TRUE(contains(outcome.writes, SetControlEnabled{1024, false}));
}

TEST(LoadDefaults, UnknownFamilyIsRepopulatedWithNothing) {
  EscParameterBlock block = patternedBlock(80);
  const EscParameterBlock before = block;
  const LoadDefaultsOutcome outcome = runLoadDefaults(2, escSession(kUnknownFamily60, 4), block);
  EXPECT_TRUE(outcome.repopulated);
  EXPECT_EQ(hex(block), hex(before));
  ViewWrites expected;
  for (int id = 1028; id <= 1033; ++id)
    expected.push_back(SetControlEnabled{id, false});
  EXPECT_EQ(outcome.writes, expected);
}

}  // namespace
}  // namespace trimwerk::ui
