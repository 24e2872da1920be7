// The drop-down lists and the check boxes and radio buttons: which flags bits they write, for which
// families, and what they do to the other controls.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/field_editors.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;

// Bits the window never shows (4, 11, 12, 15..31): they must survive every click.
constexpr std::uint32_t kUnshownBits = 0xFFFF9810u;

// One pick in a drop-down list: the control, the family's type code, the item index and text, the
// flags word before and after, and the other list the call must name for a reset.
struct ComboCase {
  int controlId;
  std::uint32_t typeCode;
  int index;
  std::u16string_view itemText;
  std::uint32_t flagsBefore;
  std::uint32_t flagsAfter;
  std::optional<int> sibling;
};

// Lets gtest name a case. The family is taken from bits 12 to 23 of the type code, so a code of
// 0x3C000 prints family 60.
void PrintTo(const ComboCase& c, std::ostream* os) {
  *os << c.controlId << " family " << ((c.typeCode >> 12) & 0xFFF) << " item " << c.index;
}

class ComboSelection : public ::testing::TestWithParam<ComboCase> {};

// The block starts patterned, and the expected block differs from it only in flags, so a stray
// write to any other byte fails the comparison.
TEST_P(ComboSelection, WritesItsBitsAndResetsTheOtherList) {
  const ComboCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::flags, c.flagsBefore);
  params::EscParameterBlock expected = block;
  put(expected, params::field::flags, c.flagsAfter);

  // The returned value is the other list whose selection the caller must reset, or nullopt when
  // there is none.
  EXPECT_EQ(applyComboSelection(c.controlId, c.typeCode, c.index, c.itemText, block), c.sibling);
  // On a mismatch the actual flags are printed in hex so they can be compared with the case's
  // values.
  EXPECT_EQ(block, expected) << std::hex << block.get(params::field::flags);
}

// Every case that ORs U into the flags before and after checks that a pick clears or sets only its
// own bits.
constexpr std::uint32_t U = kUnshownBits;

// Battery list 1010 owns bits 2 and 3: LiPo gives 0x4, LiFePo 0x8 and NiMh/NiCd neither. The item
// text picks the bits, so an unknown text, index -1, no session or an unknown family leaves the
// flags as they were.
INSTANTIATE_TEST_SUITE_P(
    BatteryType, ComboSelection,
    ::testing::Values(ComboCase{1010, kTalon60, 1, u"LiPo", U | 0x8, U | 0x4, {}},
                      ComboCase{1010, kOrca60, 2, u"LiFePo", U | 0x4, U | 0x8, {}},
                      ComboCase{1010, kVesta60, 0, u"NiMh/NiCd", U | 0xC, U, {}},
                      ComboCase{1010, kOrca60, 0, u"NiMh/NiCd", 0xC, 0x0, {}},
                      // The text decides, not the index.
                      ComboCase{1010, kTalon60, 0, u"LiPo", 0x0, 0x4, {}},
                      ComboCase{1010, kTalon60, 1, u"Other", U | 0x8, U | 0x8, {}},
                      ComboCase{1010, kTalon60, -1, u"LiPo", 0x8, 0x8, {}},
                      ComboCase{1010, kNoSession, 1, u"LiPo", 0x8, 0x8, {}},
                      ComboCase{1010, kUnknownFamily60, 1, u"LiPo", 0x8, 0x8, {}}));

// Governor list 1014 writes bits 5 to 7: Off clears 0xE0, Governor leaves 0x20 and Governor Store
// leaves 0x60, keeping bits 0 and 1. Off returns no sibling; the other items name the brake list
// 1018, even when no bits change.
INSTANTIATE_TEST_SUITE_P(
    GovernorType, ComboSelection,
    ::testing::Values(ComboCase{1014, kTalon60, 0, u"", U | 0xE0, U, {}},
                      ComboCase{1014, kOrca60, 1, u"", U | 0xC0, U | 0x20, 1018},
                      // "Governor Store" keeps the brake bits; only the brake list shows "Off".
                      ComboCase{1014, kVesta60, 2, u"", U | 0x83, U | 0x63, 1018},
                      ComboCase{1014, kTalon60, 3, u"", 0x80, 0x80, {}},
                      ComboCase{1014, kTalon60, -1, u"", 0x80, 0x80, {}},
                      // The other list is reset for every family; the bits only for served ones.
                      ComboCase{1014, kNoSession, 1, u"", 0x0, 0x0, 1018},
                      ComboCase{1014, kUnknownFamily60, 2, u"", 0x0, 0x0, 1018}));

// Brake list 1018 writes bits 0 and 1: Off clears both, Switching Brake leaves 0x1, and
// Proportional sets both while 0x60 stays. Index 3 changes nothing, and every item but Off names
// the governor list 1014.
INSTANTIATE_TEST_SUITE_P(BrakeType, ComboSelection,
                         ::testing::Values(ComboCase{1018, kTalon60, 0, u"", U | 0x3, U, {}},
                                           ComboCase{1018, kOrca60, 1, u"", U | 0x2, U | 0x1, 1014},
                                           ComboCase{1018, kVesta60, 2, u"", U | 0x60, U | 0x63,
                                                     1014},
                                           ComboCase{1018, kTalon60, 3, u"", 0x1, 0x1, {}},
                                           ComboCase{1018, kNoSession, 2, u"", 0x0, 0x0, 1014}));

// Edit field 1006 is no list, so the text is ignored, no bit changes and no sibling comes back.
INSTANTIATE_TEST_SUITE_P(NotAList, ComboSelection,
                         ::testing::Values(ComboCase{1006, kTalon60, 1, u"LiPo", 0x0, 0x0, {}}));

// One click on a check box or timing radio. fixTimingEnabled is the expected state of the
// fix-timing field, or nullopt when the click leaves that field alone.
struct ButtonCase {
  int controlId;
  std::uint32_t typeCode;
  bool checked;
  bool autoTimingChecked;
  std::uint32_t flagsBefore;
  std::uint32_t flagsAfter;
  std::optional<bool> fixTimingEnabled;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.controlId << " family " << ((c.typeCode >> 12) & 0xFFF) << " checked " << c.checked
      << " auto " << c.autoTimingChecked;
}

class ButtonState : public ::testing::TestWithParam<ButtonCase> {};

// Every id in these cases is one that applyButtonState claims, so handled must come back true.
TEST_P(ButtonState, SetsItsBit) {
  const ButtonCase& c = GetParam();
  params::EscParameterBlock block = patternedBlock(80);
  put(block, params::field::flags, c.flagsBefore);
  params::EscParameterBlock expected = block;
  put(expected, params::field::flags, c.flagsAfter);

  const ButtonOutcome outcome =
      applyButtonState(c.controlId, c.typeCode, c.checked, c.autoTimingChecked, block);
  EXPECT_TRUE(outcome.handled);
  EXPECT_EQ(outcome.fixTimingEnabled, c.fixTimingEnabled);
  EXPECT_EQ(block, expected) << std::hex << block.get(params::field::flags);
}

// 1007 drives 0x400 and 1012 drives 0x100; with no session 1007 writes nothing. 1008 drives 0x2000
// and 1025 drives 0x4000, for Talon and Vesta only; an Orca keeps its flags.
INSTANTIATE_TEST_SUITE_P(
    CheckBoxes, ButtonState,
    ::testing::Values(ButtonCase{1007, kOrca60, true, false, U, U | 0x400, {}},
                      ButtonCase{1007, kVesta60, false, false, U | 0x400, U, {}},
                      ButtonCase{1007, kNoSession, true, false, U, U, {}},
                      ButtonCase{1012, kTalon60, true, false, U, U | 0x100, {}},
                      ButtonCase{1012, kOrca60, false, false, U | 0x100, U, {}},
                      ButtonCase{1008, kTalon60, true, false, U, U | 0x2000, {}},
                      ButtonCase{1008, kVesta60, false, false, U | 0x2000, U, {}},
                      ButtonCase{1008, kOrca60, true, false, U, U, {}},
                      ButtonCase{1025, kVesta60, true, false, U, U | 0x4000, {}},
                      ButtonCase{1025, kTalon60, false, false, U | 0x4000, U, {}},
                      ButtonCase{1025, kOrca60, true, false, U, U, {}}));

// Both radios write 0x200, which is set exactly when auto timing is checked, and the fix-timing
// field is enabled exactly when it is not.
INSTANTIATE_TEST_SUITE_P(
    TimingRadios, ButtonState,
    ::testing::Values(
        // "Auto timing" decides for both buttons, whatever the clicked one reports.
        ButtonCase{1022, kTalon60, true, true, U, U | 0x200, false},
        ButtonCase{1023, kTalon60, true, false, U | 0x200, U, true},
        ButtonCase{1023, kOrca60, false, true, U, U | 0x200, false},
        // Another family: the field's state still follows the radios, the bit does not change.
        ButtonCase{1022, kUnknownFamily60, true, true, U, U, false},
        ButtonCase{1023, kNoSession, true, false, U | 0x200, U | 0x200, true}));

// The push buttons, a list, an edit field and id 0 report unhandled, with no fix-timing state and
// an untouched block, even with both booleans true.
TEST(ButtonState, OtherIdsAreLeftToTheCommandRouting) {
  for (int id : {1009, 1034, 1010, 1006, 0}) {
    params::EscParameterBlock block = patternedBlock(80);
    const params::EscParameterBlock before = block;
    const ButtonOutcome outcome = applyButtonState(id, kTalon60, true, true, block);
    EXPECT_FALSE(outcome.handled) << id;
    EXPECT_EQ(outcome.fixTimingEnabled, std::nullopt) << id;
    EXPECT_EQ(block, before) << id;
  }
}

}  // namespace
}  // namespace trimwerk::ui
