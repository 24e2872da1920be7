/*
 * Tests for reverting one window control to the ESC's stored value, and for taking and restoring
 * the window's settings. Each revert test starts from a block the ESC holds and an edited copy
 * that differs from it. It then checks which bytes or bits come back from the ESC and what the
 * call returns. The restore test takes a snapshot with windowSettingsOf, changes every part of the
 * state and restores it. It then checks that each edited part comes back while escBlock keeps its
 * later value.
 */
#include "ui/window_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using testing::kOrca60;
using testing::kTalon60;
using testing::patternedBlock;

// The window's block: the ESC's with every byte after the length changed.
params::EscParameterBlock editedFrom(const params::EscParameterBlock& esc) {
  params::EscParameterBlock block = esc;
  auto bytes = block.bytes();
  for (std::size_t i = 2; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(bytes[i] + 1);
  return block;
}

struct RevertCase {
  const char* what;
  std::uint32_t typeCode;
  std::uint16_t length;
  int controlId;
  // An empty list means the control reverts nothing, so revertControlToEsc must return false.
  std::vector<std::size_t> revertedBytes;  // the offsets that take the ESC's bytes
};

void PrintTo(const RevertCase& c, std::ostream* os) {
  *os << c.what;
}

class RevertToEsc : public ::testing::TestWithParam<RevertCase> {};

TEST_P(RevertToEsc, TakesTheControlsBytesFromTheEscAndNoOthers) {
  const RevertCase c = GetParam();
  const params::EscParameterBlock esc = patternedBlock(c.length);
  params::EscParameterBlock block = editedFrom(esc);
  const params::EscParameterBlock before = block;
  const bool changed =
      revertControlToEsc(c.controlId, esc, block, params::EscType::fromTypeCode(c.typeCode));
  // The return value must be true exactly when some byte was taken back; a label (200) or "Store
  // adjustments" (1034) reverts nothing and must report false.
  EXPECT_EQ(changed, !c.revertedBytes.empty());
  // Every byte is checked, not only the listed ones, so a revert that also touches a neighbouring
  // field fails at that offset.
  for (std::size_t i = 0; i < block.bytes().size(); ++i) {
    const bool reverted =
        std::find(c.revertedBytes.begin(), c.revertedBytes.end(), i) != c.revertedBytes.end();
    EXPECT_EQ(block.bytes()[i], reverted ? esc.bytes()[i] : before.bytes()[i]) << "byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, RevertToEsc,
    ::testing::Values(RevertCase{"BEC voltage", kTalon60, 80, 1006, {16, 17}},
                      RevertCase{"pole count by its up-down", kTalon60, 80, 1020, {72, 73}},
                      RevertCase{"Ri compensation", kTalon60, 80, 1017, {42, 43}},
                      RevertCase{"gear ratio", kTalon60, 92, 1021, {74, 75}},
                      RevertCase{"pack cut-off in the 92-byte form", kTalon60, 92, 1028, {76, 77}},
                      RevertCase{"pack cut-off beyond the 80-byte form", kTalon60, 80, 1028, {}},
                      RevertCase{"pole count ORCA has none of", kOrca60, 80, 1019, {}},
                      RevertCase{"a label", kTalon60, 80, 200, {}},
                      RevertCase{"Store adjustments", kTalon60, 80, 1034, {}}));

TEST(RevertToEscBits, ARadioButtonTakesBackTheTimingBitAlone) {
  params::EscParameterBlock esc = patternedBlock(80);
  esc.set(params::field::flags, std::uint32_t{0x200});  // auto timing
  params::EscParameterBlock block = esc;
  block.set(params::field::flags, std::uint32_t{0x001});  // fix timing, and a brake bit
  EXPECT_TRUE(revertControlToEsc(1023, esc, block, params::EscType::fromTypeCode(kTalon60)));
  // 0x200 comes back from the ESC while the block's 0x001 stays, giving 0x201: only the timing bit
  // was reverted.
  EXPECT_EQ(block.get(params::field::flags), 0x201u);
}

TEST(RevertToEscBits, NothingWhenTheFormsDifferOrTheValueIsTheEscs) {
  const params::EscParameterBlock esc = patternedBlock(80);
  params::EscParameterBlock extended = editedFrom(patternedBlock(92));
  const params::EscParameterBlock before = extended;
  const params::EscType talon = params::EscType::fromTypeCode(kTalon60);
  // The ESC's block is 80 bytes and the window's is 92, so nothing is taken back even though bytes
  // 16..17 differ.
  EXPECT_FALSE(revertControlToEsc(1006, esc, extended, talon));
  EXPECT_EQ(extended, before);
  params::EscParameterBlock same = esc;
  EXPECT_FALSE(revertControlToEsc(1006, esc, same, talon));
  EXPECT_EQ(same, esc);
}

TEST(WindowSettingsRestore, PutsBackEveryPartAnEditCanChange) {
  link::ProgramState state;
  state.block = patternedBlock(80);
  state.blockValid = true;
  state.blockEsc.escTypeCode = kTalon60;
  state.blockAdapter.productName = "WAVEPUCK";
  const WindowSettings taken = windowSettingsOf(state);
  state.block = patternedBlock(92);
  state.blockValid = false;
  state.settingsMissing = true;
  state.blockEsc.escTypeCode = kOrca60;
  state.blockAdapter.productName = "TUNE-CUBE";
  // escBlock is set only after the snapshot, and the last check expects it to survive the restore.
  state.escBlock = patternedBlock(92);
  restoreWindowSettings(state, taken);
  EXPECT_EQ(state.block, patternedBlock(80));
  EXPECT_TRUE(state.blockValid);
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_EQ(state.blockEsc.escTypeCode, kTalon60);
  EXPECT_EQ(state.blockAdapter.productName, "WAVEPUCK");
  ASSERT_TRUE(state.escBlock);
  EXPECT_EQ(*state.escBlock, patternedBlock(92)) << "what the ESC holds is no edit's";
}

}  // namespace
}  // namespace trimwerk::ui
