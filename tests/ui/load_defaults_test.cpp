/*
 * Exercises runLoadDefaults. The session's ESC family and firmware pick a defaults routine, and
 * that routine rewrites the parameter block for the chosen model type. The outcome then lists the
 * view writes that repopulate the window, followed by six writes enabling or disabling the warning
 * limits 1028 to 1033. A parameterized test runs each family and firmware with all four model
 * types and checks the bytes a routine must keep, the fields it sets and the writes it produces.
 * Further tests cover model types outside 1 to 4, the 80- or 92-byte form left behind, and the
 * warning limits following that form.
 */
#include "ui/load_defaults.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;
using trimwerk::testing::hexFromBytes;

std::string hex(const params::EscParameterBlock& block) {
  return hexFromBytes(block.bytes());
}

// Hex of the half-open range [from, to), so {46, 48} covers the two bytes 46 and 47.
std::string hex(const params::EscParameterBlock& block, std::size_t from, std::size_t to) {
  return hexFromBytes(block.bytes().subspan(from, to - from));
}

// kNoSession stands for a reset session: closed, EscTypeCode 0.
link::AdapterSession escSession(std::uint32_t typeCode, std::uint16_t firmwareVersion,
                                std::uint16_t descriptorRevision = 0) {
  SessionSetup setup;
  // Only kNoSession gives a closed session; every other type code opens one, even one of an
  // unknown family.
  setup.open = typeCode != kNoSession;
  setup.escTypeCode = typeCode;
  setup.escFirmwareVersion = firmwareVersion;
  setup.descriptorRevision = descriptorRevision;
  return makeSession(setup);
}

// Tests membership only, so the populate writes may come in any order.
bool contains(const ViewWrites& writes, const ViewWrite& write) {
  return std::find(writes.begin(), writes.end(), write) != writes.end();
}

// The block before "Load defaults": every byte set, LiFePo, proportional brake, governor off,
// fixed timing, so that a routine that keeps `flags` shows in the window, and a capacity warning
// of 2.5 Ah that the extended routine keeps.
constexpr std::uint32_t kFlagsBefore = 0x0000000B;

params::EscParameterBlock blockBefore() {
  // Starts from the 80-byte form with every byte patterned, then sets the two fields that the
  // tests look at afterwards.
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::flags, kFlagsBefore);
  // 25 is shown as 2.5Ah, the text the extended routine leaves in 1029 because it keeps
  // capacityWarning.
  put(block, params::field::capacityWarning, 25);
  return block;
}

// What a routine leaves in `flags` and what the populate then shows, per model type.
struct ModelTypeResult {
  std::uint32_t flags;
  std::u16string_view slewRatePos;  // 1026
  std::u16string_view slewRateNeg;  // 1027
  int batteryIndex;                 // 1010
  std::u16string_view cutoff;       // 1011
  int brakeIndex;                   // 1018
  bool autoTiming;                  // 1022 checked, 1023 clear, 1024 disabled
};

// Sail plane, Sports plane, Helicopter, RC Car. ORCA's RC Car keeps the flags it had.
constexpr ModelTypeResult kOrcaResults[4] = {
    {0x00000315, u"500ms", u"200ms", 1, u"3000mV", 1, true},
    {0x00000214, u"500ms", u"200ms", 1, u"3000mV", 0, true},
    {0x00001224, u"500ms", u"200ms", 1, u"3000mV", 0, true},
    {kFlagsBefore, u"500ms", u"200ms", 2, u"2300mV", 2, false},
};
// Same model-type order as kOrcaResults, but here the RC Car row gets new flags with auto timing
// instead of keeping the old ones.
constexpr ModelTypeResult kTalonVestaResults[4] = {
    {0x00010315, u"1000ms", u"200ms", 1, u"3000mV", 1, true},
    {0x00010214, u"1000ms", u"200ms", 1, u"3000mV", 0, true},
    {0x00015224, u"8000ms", u"4000ms", 1, u"3000mV", 0, true},
    {0x0003A207, u"200ms", u"100ms", 1, u"3000mV", 2, true},
};

// The four limit members are checked only for ExtendedTalon and stay 0 or empty in every other
// case.
struct RoutineCase {
  std::uint32_t typeCode;
  std::uint16_t firmwareVersion;
  DefaultsRoutine routine;
  // The extended routine's limits for this size number.
  std::uint16_t maxMotorCurrent = 0;
  std::uint16_t maxBecCurrent = 0;
  std::u16string_view maxMotorCurrentText = {};
  std::u16string_view maxBecCurrentText = {};
};

void PrintTo(const RoutineCase& c, std::ostream* os) {
  *os << "family " << ((c.typeCode >> 12) & 0xFFF) << " size " << (c.typeCode & 0xFFF)
      << " firmware " << c.firmwareVersion;
}

// Byte ranges [from, to) of the block that the routine must leave as they were.
std::vector<std::pair<std::size_t, std::size_t>> untouchedBytes(DefaultsRoutine routine) {
  switch (routine) {
    case DefaultsRoutine::Orca:  // opaque46; opaque62 ... gearRatio; bytes 80..91
      return {{46, 48}, {62, 76}, {80, 92}};
    case DefaultsRoutine::TalonVesta:  // opaque46; opaque54, opaque56; bytes 80..91
      return {{46, 48}, {54, 58}, {80, 92}};
    case DefaultsRoutine::ExtendedTalon:  // opaque46; opaque54, opaque56; capacityWarning
      return {{46, 48}, {54, 58}, {86, 88}};
    // With no routine, the whole 92-byte range must stay as it was.
    case DefaultsRoutine::None:
      return {{0, 92}};
  }
  // Reached only for a value outside the four enumerators, and then no range is checked.
  return {};
}

class DefaultsChoice : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(DefaultsChoice, RunsTheFamilysRoutineForEveryModelTypeAndRepopulates) {
  const RoutineCase& c = GetParam();
  // Revision 1025: the warning limits are enabled exactly when the block has the 92-byte form.
  const link::AdapterSession session = escSession(c.typeCode, c.firmwareVersion, 1025);
  // The routine is chosen from the session alone, before any model type is given.
  EXPECT_EQ(defaultsRoutineFor(session), c.routine);
  const bool orca = c.routine == DefaultsRoutine::Orca;
  const bool extended = c.routine == DefaultsRoutine::ExtendedTalon;

  for (int modelType = 1; modelType <= 4; ++modelType) {
    SCOPED_TRACE(::testing::Message() << "model type " << modelType);
    // A fresh copy for each model type, so every run starts from the same bytes and before stays
    // available for comparison.
    const params::EscParameterBlock before = blockBefore();
    params::EscParameterBlock block = before;
    const LoadDefaultsOutcome outcome = runLoadDefaults(modelType, session, block);
    EXPECT_EQ(outcome.routine, c.routine);
    // Expected even for None, where the writes are only the six enable writes.
    EXPECT_TRUE(outcome.repopulated);

    for (const auto& [from, to] : untouchedBytes(c.routine))
      EXPECT_EQ(hex(block, from, to), hex(before, from, to)) << "bytes " << from << ".." << to - 1;

    // Populate of the new block (ORCA 16 writes, TALON / VESTA Zev 21, the extended form 6 more),
    // then the enabled state of the six warning limits.
    const ViewWrites& writes = outcome.writes;
    // For example, the extended case expects 27 + 6 = 33 writes and None expects 0 + 6.
    const std::size_t populateCount =
        c.routine == DefaultsRoutine::None ? 0 : (orca ? 16 : (extended ? 27 : 21));
    ASSERT_EQ(writes.size(), populateCount + 6);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(writes[populateCount + i], ViewWrite(SetControlEnabled{1028 + i, extended}));
    // For None there is nothing more to check, because the block was already compared as a whole.
    if (c.routine == DefaultsRoutine::None)
      continue;

    // Model types 1 to 4 index rows 0 to 3; TALON/VESTA and the extended routine share one table.
    const ModelTypeResult& r = (orca ? kOrcaResults : kTalonVestaResults)[modelType - 1];
    // The extended routine writes the 92-byte form and every other routine the 80-byte one.
    EXPECT_EQ(block.get(params::field::blockLength), extended ? 92 : 80);
    EXPECT_EQ(block.get(params::field::blockVersion), orca ? 260 : 1024);
    EXPECT_EQ(block.get(params::field::flags), r.flags);

    // Checked by membership, since these writes are spread among the populate writes.
    const ViewWrite expectedWrites[] = {
        SetControlText{1006, u"5600mV"},
        SetListSelection{1010, r.batteryIndex},
        SetControlText{1011, std::u16string(r.cutoff)},
        SetControlText{1017, orca ? u"4" : u"4mOhm"},
        SetListSelection{1018, r.brakeIndex},
        SetCheckState{1022, r.autoTiming},
        SetCheckState{1023, !r.autoTiming},
        SetControlEnabled{1024, !r.autoTiming},
        SetControlText{1024, u"5\u00B0"},
        SetControlText{1026, std::u16string(r.slewRatePos)},
        SetControlText{1027, std::u16string(r.slewRateNeg)},
    };
    for (const ViewWrite& write : expectedWrites)
      EXPECT_TRUE(contains(writes, write)) << ::testing::PrintToString(write);

    if (!orca) {
      // Non-ORCA routines set pole count 2 and gear ratio 100, which the window shows as "2" and
      // "1.00:1".
      EXPECT_EQ(block.get(params::field::poleCount), 2);
      EXPECT_EQ(block.get(params::field::gearRatio), 100);
      for (const ViewWrite& write :
           {ViewWrite(SetControlText{1013, u"0.0Ah"}), ViewWrite(SetControlText{1019, u"2"}),
            ViewWrite(SetControlText{1021, u"1.00:1"})})
        EXPECT_TRUE(contains(writes, write)) << ::testing::PrintToString(write);
    }

    if (extended) {
      EXPECT_EQ(block.get(params::field::packCutoff), 14300);
      EXPECT_EQ(block.get(params::field::maxMotorCurrent), c.maxMotorCurrent);
      EXPECT_EQ(block.get(params::field::maxFetTemp), 90);
      EXPECT_EQ(block.get(params::field::maxBecTemp), 90);
      EXPECT_EQ(block.get(params::field::maxBecCurrent), c.maxBecCurrent);
      // Position is checked only here: writes 21 to 26 are the six warning texts, after the first
      // 21 populate writes and before the six enable writes.
      const ViewWrites warningTexts(writes.begin() + 21, writes.begin() + 27);
      // packCutoff 14300 shows as 14300mV and the kept capacityWarning 25 as 2.5Ah, while the two
      // current limits depend on the size number.
      EXPECT_EQ(warningTexts, (ViewWrites{
                                  SetControlText{1028, u"14300mV"},
                                  SetControlText{1029, u"2.5Ah"},
                                  SetControlText{1030, std::u16string(c.maxMotorCurrentText)},
                                  SetControlText{1031, std::u16string(c.maxBecCurrentText)},
                                  SetControlText{1032, u"90\u00B0C"},
                                  SetControlText{1033, u"90\u00B0C"},
                              }));
    }
  }
}

// Here only firmware 4 of the TALON type codes picks the extended routine, with sizes 200 and 201
// giving 250 A / 12500 mA and 200 A / 8750 mA. kTalon60 with firmware 3 or 0xFFFF falls back to
// TalonVesta, and an unknown family or a closed session gets None.
INSTANTIATE_TEST_SUITE_P(
    ByFamilyAndFirmware, DefaultsChoice,
    ::testing::Values(RoutineCase{kOrca60, 4, DefaultsRoutine::Orca},
                      RoutineCase{kTalon60, 4, DefaultsRoutine::ExtendedTalon, 200, 8750, u"200A",
                                  u"8750mA"},
                      RoutineCase{0xC8000 | 200, 4, DefaultsRoutine::ExtendedTalon, 250, 12500,
                                  u"250A", u"12500mA"},
                      RoutineCase{0xC8000 | 201, 4, DefaultsRoutine::ExtendedTalon, 200, 8750,
                                  u"200A", u"8750mA"},
                      RoutineCase{kTalon60, 3, DefaultsRoutine::TalonVesta},
                      RoutineCase{kTalon60, 0xFFFF, DefaultsRoutine::TalonVesta},
                      RoutineCase{kVesta60, 4, DefaultsRoutine::TalonVesta},
                      RoutineCase{kUnknownFamily60, 4, DefaultsRoutine::None},
                      RoutineCase{kNoSession, 0, DefaultsRoutine::None}));

// Model types outside 1 to 4, such as the 0 of Cancel, run nothing: there is no routine, no
// repopulate, not even the six enable writes, and the block is unchanged.
TEST(LoadDefaults, NoModelTypeChangesNothing) {
  const link::AdapterSession session = escSession(kTalon60, 4, 1025);
  for (int result : {0, -1, 5, 100}) {
    params::EscParameterBlock block = patternedBlock(80);
    const params::EscParameterBlock before = block;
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
  // Each case starts from a 92-byte block with model type 3; only the TALON type code with
  // firmware 4 keeps the 92-byte form, and all others shrink it to 80.
  const Case cases[] = {{kTalon60, 4, 92}, {kTalon60, 5, 80}, {kVesta60, 4, 80}, {kOrca60, 4, 80}};
  for (const Case& c : cases) {
    params::EscParameterBlock block = patternedBlock(92);
    runLoadDefaults(3, escSession(c.typeCode, c.firmwareVersion), block);
    EXPECT_EQ(block.blockLength(), c.lengthAfter) << c.typeCode << " " << c.firmwareVersion;
  }
}

// The defaults may change the block's form, so the warning limits are enabled or disabled again.
TEST(LoadDefaults, WarningLimitsFollowTheNewForm) {
  params::EscParameterBlock block = patternedBlock(80);
  // An 80-byte block grows to 92 under the extended routine, so all six limits are enabled.
  const LoadDefaultsOutcome extended = runLoadDefaults(1, escSession(kTalon60, 4, 1025), block);
  for (int id = 1028; id <= 1033; ++id)
    EXPECT_TRUE(contains(extended.writes, SetControlEnabled{id, true})) << id;

  block = patternedBlock(92);
  // A 92-byte block loaded with firmware 3 goes through the standard routine and loses the
  // extended form, so all six limits are disabled.
  const LoadDefaultsOutcome standard = runLoadDefaults(1, escSession(kTalon60, 3, 1025), block);
  for (int id = 1028; id <= 1033; ++id)
    EXPECT_TRUE(contains(standard.writes, SetControlEnabled{id, false})) << id;
}

}  // namespace
}  // namespace trimwerk::ui
