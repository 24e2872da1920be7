/*
 * Checks the list of view writes that a refresh produces from a session and a block. A connected
 * session's list begins with the store button's enabling, the window title, the adapter name, and
 * the adapter, bootloader and firmware version texts, in that order. It ends with one enabling
 * write per input from 1006 to 1033, with label 212's text between 1017 and 1018. The enabling
 * follows the ESC family, the descriptor revision and the block length. Separate tests pin down
 * versionText, when Store adjustments acts, and which labels turn grey without a session.
 */
#include "ui/view_refresh.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "ui/window_rules.h"
#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;

// The enabling table: inputs open for every family, those ORCA lacks, the warning limits.
const std::vector<int> kEnabledWhenOpen{1006, 1007, 1009, 1010, 1011, 1012, 1014, 1015,
                                        1016, 1017, 1018, 1022, 1023, 1024, 1026, 1027};
// Inputs enabled for an open session of any family but ORCA.
const std::vector<int> kNotForOrca{1008, 1013, 1019, 1020, 1021, 1025};
// Enabled only when warningLimitsEnabled holds for the session and block.
const std::vector<int> kWarningLimits{1028, 1029, 1030, 1031, 1032, 1033};

// The expected tail of every refresh: 1006 ... 1033 in id order, 212 between 1017 and 1018.
ViewWrites enableWrites(const std::set<int>& enabled, std::u16string_view label212) {
  // Yields 29 writes: 28 enablings for 1006..1033, plus the 212 text right after 1017's.
  ViewWrites writes;
  for (int id = 1006; id <= 1033; ++id) {
    writes.push_back(SetControlEnabled{id, enabled.count(id) != 0});
    if (id == 1017)
      writes.push_back(SetControlText{212, std::u16string(label212)});
  }
  return writes;
}

// Merges the groups into one ordered set of ids; ids found in several groups count once.
std::set<int> unionOf(std::initializer_list<const std::vector<int>*> groups) {
  std::set<int> ids;
  for (const auto* group : groups)
    ids.insert(group->begin(), group->end());
  return ids;
}

// Takes head by value, so the caller's list is left as it was and the joined list is returned.
ViewWrites concat(ViewWrites head, const ViewWrites& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A default session has no device, so Store adjustments is disabled and all 28 inputs are
// disabled. No adapter name is written, and the three version texts read "0.0.0". The 92-byte
// block would allow warning limits, but without a session they stay off.
TEST(ViewRefresh, NoSession) {
  link::AdapterSession session;
  const ViewWrites expected = concat(
      {SetControlEnabled{1034, false},
       SetWindowTitle{u"Trimwerk (Version 01.01.00): Nicht verbunden"},
       SetControlText{225, u"0.0.0"}, SetControlText{227, u"0.0.0"}, SetControlText{229, u"0.0.0"}},
      enableWrites({}, u"Ri.-Comp."));
  EXPECT_EQ(viewRefreshWrites(session, patternedBlock(92)), expected);
}

// Product 1 is named WAVEPUCK. The adapter word 0x00010200 has a zero low byte, so it is shifted
// to 0x000102 and shows "1.2". Revision 1024 is not above the warning-limit threshold, so only the
// family inputs are enabled.
TEST(ViewRefresh, TalonOnAWavepuck) {
  SessionSetup setup;
  setup.escTypeCode = 0xC8000 | 160;
  setup.productId = 1;
  setup.adapterVersion = 0x00010200;
  setup.escBootloaderVersion = 0x00000304;
  setup.escFirmwareVersion = 0x0102;
  setup.descriptorRevision = 1024;
  const ViewWrites expected =
      concat({SetControlEnabled{1034, true},
              SetWindowTitle{u"Trimwerk (Version 01.01.00): Verbunden mit TALON 160"},
              SetControlText{224, u"WAVEPUCK"}, SetControlText{225, u"1.2"},
              SetControlText{227, u"3.4"}, SetControlText{229, u"1.2"}},
             enableWrites(unionOf({&kEnabledWhenOpen, &kNotForOrca}), u"Ri.-Comp."));
  EXPECT_EQ(viewRefreshWrites(makeSession(setup), patternedBlock(92)), expected);
}

// Family 0x64 is ORCA: label 212 reads "I-Anteil", and the inputs in kNotForOrca stay off.
// Revision 2000 and a 92-byte block still give no warning limits. Product 2 is named TUNE-CUBE.
TEST(ViewRefresh, OrcaRenamesTheIPartAndDisablesWhatItLacks) {
  SessionSetup setup;
  setup.escTypeCode = 0x64000 | 40;
  setup.productId = 2;
  setup.descriptorRevision = 2000;
  const ViewWrites writes = viewRefreshWrites(makeSession(setup), patternedBlock(92));
  const ViewWrites expectedTail = enableWrites(unionOf({&kEnabledWhenOpen}), u"I-Anteil");
  ASSERT_GE(writes.size(), expectedTail.size());
  EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(),
                         writes.end() - static_cast<std::ptrdiff_t>(expectedTail.size())));
  EXPECT_EQ(writes[1],
            ViewWrite(SetWindowTitle{u"Trimwerk (Version 01.01.00): Verbunden mit ORCA 40"}));
  EXPECT_EQ(writes[2], ViewWrite(SetControlText{224, u"TUNE-CUBE"}));
}

struct TitleCase {
  std::uint32_t typeCode;
  std::uint16_t productId;
  std::u16string_view title;
  std::u16string_view adapter;
};

// The title is the family name and the size number from bits 0..11, so 4095 is the largest size.
// The adapter name is WAVEPUCK for product 1 and TUNE-CUBE for products 2 and 7.
TEST(ViewRefresh, TitleAndAdapterName) {
  const TitleCase cases[] = {
      {0x12C000 | 4095, 1, u"Trimwerk (Version 01.01.00): Verbunden mit VESTA Zev 4095",
       u"WAVEPUCK"},
      // Any other family: no name, so two blanks before the size number.
      {0x190000 | 60, 2, u"Trimwerk (Version 01.01.00): Verbunden mit  60", u"TUNE-CUBE"},
      {0, 7, u"Trimwerk (Version 01.01.00): Verbunden mit  0", u"TUNE-CUBE"},
  };
  for (const TitleCase& c : cases) {
    SessionSetup setup;
    setup.escTypeCode = c.typeCode;
    setup.productId = c.productId;
    const ViewWrites writes = viewRefreshWrites(makeSession(setup), patternedBlock(80));
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[1], ViewWrite(SetWindowTitle{std::u16string(c.title)}));
    EXPECT_EQ(writes[2], ViewWrite(SetControlText{224, std::u16string(c.adapter)}));
  }
  // The longest title fits the 64-unit title buffer of the window.
  EXPECT_EQ(std::u16string(cases[0].title).size(), 57u);
}

struct VersionCase {
  std::uint32_t adapterVersion;
  std::uint32_t bootloaderVersion;
  std::uint16_t firmwareVersion;
  std::u16string_view adapter, bootloader, firmware;
};

// Worked cases: the adapter word 0x01020300 shifts to 0x010203, whose top byte is 0, so it shows
// "2.3". The firmware word shows as high byte then low byte, except 0xFFFF, which shows as a row
// of dashes. A type code of 0 still gives a session here, since the setup is open.
TEST(ViewRefresh, VersionTexts) {
  const VersionCase cases[] = {
      // The adapter's word is shifted down a byte when its low byte is zero.
      {0x00010200, 0x00000304, 0xFFFF, u"1.2", u"3.4", u"----------"},
      {0x00000102, 0x05000304, 4, u"1.2", u"5.3.4", u"0.4"},
      {0x01020300, 0x00FF0304, 0x0102, u"2.3", u"3.4", u"1.2"},  // bits 16..23 never shown
      {0x01020304, 0xFFFFFFFF, 0xFFFE, u"1.3.4", u"255.255.255", u"255.254"},
      {0, 0, 0, u"0.0", u"0.0", u"0.0"},
  };
  for (const VersionCase& c : cases) {
    SessionSetup setup;
    setup.escTypeCode = kTalon60;
    setup.adapterVersion = c.adapterVersion;
    setup.escBootloaderVersion = c.bootloaderVersion;
    setup.escFirmwareVersion = c.firmwareVersion;
    const ViewWrites writes = viewRefreshWrites(makeSession(setup), patternedBlock(80));
    ASSERT_GE(writes.size(), 6u);
    EXPECT_EQ(writes[3], ViewWrite(SetControlText{225, std::u16string(c.adapter)}));
    EXPECT_EQ(writes[4], ViewWrite(SetControlText{227, std::u16string(c.bootloader)}));
    EXPECT_EQ(writes[5], ViewWrite(SetControlText{229, std::u16string(c.firmware)}));
  }
}

// Shows bits 24..31 only when they are non-zero, then bits 8..15 and 0..7; bits 16..23 never
// appear, so 0x00AB0105 gives "1.5".
TEST(VersionText, TopByteOnlyWhenSet) {
  EXPECT_EQ(versionText(0x00000105), u"1.5");
  EXPECT_EQ(versionText(0x02000105), u"2.1.5");
  EXPECT_EQ(versionText(0x00AB0105), u"1.5");
}

struct EnablingCase {
  std::uint32_t typeCode;
  std::uint16_t descriptorRevision;
  std::uint16_t blockLength;
  bool warningLimits;
};

// The family printed is bits 12..23 of the type code, so a failing case names the family, the
// revision and the block length.
void PrintTo(const EnablingCase& c, std::ostream* os) {
  *os << "family " << ((c.typeCode >> 12) & 0xFFF) << " revision " << c.descriptorRevision
      << " block " << c.blockLength;
}

class WarningLimitEnabling : public ::testing::TestWithParam<EnablingCase> {};

// The expected enabling is built from the case: the open-session inputs, the non-ORCA inputs
// unless the family is ORCA, and the warning limits when the case says so. The list's tail,
// warningLimitsEnabled and warningLimitEnableWrites must all agree with it.
TEST_P(WarningLimitEnabling, FollowsFamilyRevisionAndBlockForm) {
  const EnablingCase& c = GetParam();
  const link::AdapterSession session = openSession(c.typeCode, c.descriptorRevision);
  const params::EscParameterBlock block = patternedBlock(c.blockLength);

  std::set<int> enabled = unionOf({&kEnabledWhenOpen});
  if (params::familyCode(c.typeCode) != params::kFamilyOrca)
    enabled.insert(kNotForOrca.begin(), kNotForOrca.end());
  if (c.warningLimits)
    enabled.insert(kWarningLimits.begin(), kWarningLimits.end());

  const ViewWrites writes = viewRefreshWrites(session, block);
  const ViewWrites expectedTail = enableWrites(
      enabled, params::familyCode(c.typeCode) == params::kFamilyOrca ? u"I-Anteil" : u"Ri.-Comp.");
  ASSERT_GE(writes.size(), expectedTail.size());
  EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(),
                         writes.end() - static_cast<std::ptrdiff_t>(expectedTail.size())));

  EXPECT_EQ(warningLimitsEnabled(session, block), c.warningLimits);
  ViewWrites limits;
  for (int id : kWarningLimits)
    limits.push_back(SetControlEnabled{id, c.warningLimits});
  EXPECT_EQ(warningLimitEnableWrites(session, block), limits);
}

// Only TALON with a revision above 1024 and a 92-byte block enables the limits; 1025 turns them on
// and 1024 does not. VESTA, ORCA and an unknown family stay off even at revision 2000.
INSTANTIATE_TEST_SUITE_P(
    ByFamily, WarningLimitEnabling,
    ::testing::Values(
        EnablingCase{kTalon60, 1024, 92, false}, EnablingCase{kTalon60, 1025, 92, true},
        EnablingCase{kTalon60, 0xFFFF, 92, true},  // compared unsigned
        // The 80-byte form holds no warning limits, whatever the revision says.
        EnablingCase{kTalon60, 1025, 80, false}, EnablingCase{kTalon60, 1025, 0, false},
        EnablingCase{kVesta60, 2000, 92, false}, EnablingCase{kOrca60, 2000, 92, false},
        EnablingCase{kUnknownFamily60, 2000, 92, false}));

// A closed session (no device) never enables the limits, even with TALON, revision 2000 and a
// 92-byte block.
TEST(WarningLimitEnabling, NeverWithoutASession) {
  SessionSetup setup;
  setup.open = false;
  setup.escTypeCode = kTalon60;
  setup.descriptorRevision = 2000;
  EXPECT_FALSE(warningLimitsEnabled(makeSession(setup), patternedBlock(92)));
}

// Store adjustments acts for the ORCA, TALON and VESTA families only. 0x0C8 puts 200 in the size
// bits, leaving family code 0.
TEST(WindowRules, StoreActsOnlyForKnownFamilies) {
  EXPECT_TRUE(storeAdjustmentsActs(kOrca60));
  EXPECT_TRUE(storeAdjustmentsActs(kTalon60));
  EXPECT_TRUE(storeAdjustmentsActs(kVesta60));
  EXPECT_FALSE(storeAdjustmentsActs(kUnknownFamily60));
  EXPECT_FALSE(storeAdjustmentsActs(kNoSession));
  EXPECT_FALSE(storeAdjustmentsActs(0x0C8));  // 200 in the size bits is no family
}

// Without a session, exactly eleven labels between 200 and 229 turn grey, and none does with a
// session. 1006 is an input, not a label, so it never turns grey.
TEST(WindowRules, GreyLabelsWithoutASession) {
  std::vector<int> grey;
  for (int id = 200; id <= 229; ++id) {
    if (labelIsGrey(id, false))
      grey.push_back(id);
    EXPECT_FALSE(labelIsGrey(id, true)) << id;
  }
  EXPECT_EQ(grey, (std::vector<int>{201, 202, 203, 204, 205, 224, 225, 226, 227, 228, 229}));
  EXPECT_FALSE(labelIsGrey(1006, false));
}

}  // namespace
}  // namespace trimwerk::ui
