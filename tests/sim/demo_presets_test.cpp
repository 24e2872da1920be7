/*
 * Checks the demonstration presets: the exact list of names, the lookups that refuse anything
 * else, the simulated adapter interface each preset yields, and the versions and EEPROM parameter
 * block each preset holds. The kPresets table of expected values drives one parameterised suite
 * that reads each preset directly. Its first four rows drive a second suite that plugs each preset
 * into a LinkFixture transport and runs startupConnect, comparing the opened session and the block
 * it read with the table. Fixture tests cover the no-esc and bootloader presets, which stop
 * start-up with a message, and a block write to talon-ext.
 */
#include "sim/demo_presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/link_fixture.h"
#include "params/checksum.h"
#include "params/esc_parameter_block.h"
#include "params/little_endian.h"

namespace trimwerk::sim {
namespace {

using Words = std::vector<std::string>;

// The names are copied into string_views and compared as a whole vector, so order is checked too;
// every listed name must also resolve to a preset and have a non-empty summary.
TEST(DemoPresetNames, ListsTheSevenPresetsEachWithASummary) {
  const auto names = demoPresetNames();
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
            (std::vector<std::string_view>{"orca", "talon", "talon-ext", "vesta", "erased",
                                           "no-esc", "bootloader"}));
  for (std::string_view name : names) {
    EXPECT_FALSE(demoPresetSummary(name).empty()) << name;
    EXPECT_TRUE(demoPreset(name).has_value()) << name;
  }
}

TEST(DemoPresetNames, UnknownNamesGiveNothing) {
  // Lookups match exactly: an empty name, a different case, a trailing space, a missing hyphen or
  // an unknown suffix each give an empty optional and an empty summary rather than an error.
  for (std::string_view name : {"", "TALON", "talon ", "talonext", "vesta-zev", "sample"}) {
    EXPECT_FALSE(demoPreset(name).has_value()) << name;
    EXPECT_FALSE(demoPresetInterface(name).has_value()) << name;
    EXPECT_TRUE(demoPresetSummary(name).empty()) << name;
  }
}

TEST(DemoInterface, IsAnAdapterOnAPathThatNoDeviceNodeHas) {
  const auto wavepuck = demoPresetInterface("talon");
  ASSERT_TRUE(wavepuck);
  EXPECT_EQ(wavepuck->path, "demo:wavepuck");
  EXPECT_EQ(wavepuck->attributes.vendorId, 0x21B8);
  EXPECT_EQ(wavepuck->attributes.productId, 1);
  EXPECT_TRUE(wavepuck->answersCommands);

  // demoInterface takes the preset and a product id directly; product id 2 yields the
  // demo:tune-cube path instead of demo:wavepuck.
  const auto tuneCube = demoInterface(*demoPreset("orca"), 2);
  EXPECT_EQ(tuneCube.path, "demo:tune-cube");
  EXPECT_EQ(tuneCube.attributes.productId, 2);
}

// What each preset is, typed from its description.
struct PresetExpectation {
  const char* name;
  // Expected identity mode; only the bootloader row uses 1, and the other rows use 0.
  std::uint8_t mode;
  // Expected ESC status; the no-esc row has 0 where the others have 3.
  std::uint16_t escStatus;
  std::uint32_t adapterVersion;  // as the adapter reports it in its mode
  // Packs two numbers, the first shifted left 12 bits: for talon, 200 << 12 | 160 = 819200 + 160 =
  // 819360.
  std::uint32_t escTypeCode;
  std::uint32_t escBootloaderVersion;
  std::uint16_t descriptorRevision;
  std::uint16_t escFirmwareVersion;
  // Either 80 or 92 here; 92 makes the test read the extended checksum field instead of the
  // standard one.
  std::uint16_t blockLength;
  std::uint16_t blockVersion;
  std::uint32_t flags;  // Sports plane
};

// Row order matters: the EscPresets suite below takes only the first four rows, so moving a row
// changes which presets run through start-up. The erased preset has no row, so neither suite
// checks it.
constexpr PresetExpectation kPresets[] = {
    {"orca", 0, 3, 0x00020100, (100u << 12) | 60, 0x104, 260, 2, 80, 260, 0x00000214},
    {"talon", 0, 3, 0x00020300, (200u << 12) | 160, 0x201, 1024, 3, 80, 1024, 0x00010214},
    {"talon-ext", 0, 3, 0x00020400, (200u << 12) | 200, 0x202, 1025, 4, 92, 1024, 0x00010214},
    {"vesta", 0, 3, 0x00020500, (300u << 12) | 120, 0x301, 1024, 1, 80, 1024, 0x00010214},
    {"no-esc", 0, 0, 0x00020200, (200u << 12) | 160, 0x201, 1024, 3, 80, 1024, 0x00010214},
    {"bootloader", 1, 3, 0x00020000, (200u << 12) | 160, 0x201, 1024, 3, 80, 1024, 0x00010214},
};

class DemoPreset : public ::testing::TestWithParam<PresetExpectation> {};

// Copies the preset's EEPROM into a parameter block, then checks its length, version, flags,
// common fields and stored checksum against the table.
TEST_P(DemoPreset, HoldsItsVersionsAndASportsPlaneBlockWithFourteenPoles) {
  const PresetExpectation& expected = GetParam();
  const auto adapter = demoPreset(expected.name);
  ASSERT_TRUE(adapter);

  EXPECT_EQ(adapter->identity.mode, expected.mode);
  EXPECT_EQ(adapter->identity.escStatus, expected.escStatus);
  EXPECT_EQ(adapterFirmwareVersion(*adapter), expected.adapterVersion);
  // Both modes report the same firmware: normal mode directly, the bootloader from its flash.
  EXPECT_EQ(adapter->identity.adapterVersion, expected.adapterVersion);
  // In bootloader mode the version is read from the second flashInfo word, so every preset keeps
  // the same value there.
  EXPECT_EQ(adapter->flashInfo[1], expected.adapterVersion);
  EXPECT_EQ(params::readU32(adapter->escTypeRecord, 0), expected.escTypeCode);
  EXPECT_EQ(params::readU32(adapter->escTypeRecord, 4), expected.escBootloaderVersion);
  EXPECT_EQ(params::readU16(adapter->escDescriptor, 2), expected.descriptorRevision);
  EXPECT_EQ(params::readU16(adapter->escDescriptor, 4), expected.escFirmwareVersion);

  params::EscParameterBlock block;
  // Copies the block's full capacity, not just blockLength bytes, so the EEPROM must be at least
  // kCapacity bytes long.
  std::copy_n(adapter->eeprom.begin(), params::EscParameterBlock::kCapacity, block.bytes().begin());
  EXPECT_EQ(block.blockLength(), expected.blockLength);
  EXPECT_EQ(block.get(params::field::blockVersion), expected.blockVersion);
  EXPECT_EQ(block.get(params::field::flags), expected.flags);
  EXPECT_EQ(block.get(params::field::poleCount), 14);
  EXPECT_EQ(block.get(params::field::gearRatio), 100);
  EXPECT_EQ(block.get(params::field::becVoltage), 5600);
  // The checksum lives in a different field depending on the block's length; e.g. talon-ext (92)
  // uses the extended field, and every 80-byte block uses the standard one.
  const params::U32Field checksum = expected.blockLength == 92
                                        ? params::field::settingsChecksumExtended
                                        : params::field::settingsChecksumStandard;
  EXPECT_EQ(block.get(checksum), computeChecksum(block));
  // Behind the block the page is erased, as after a block write.
  for (std::size_t i = expected.blockLength; i < adapter->eeprom.size(); ++i)
    ASSERT_EQ(adapter->eeprom[i], 0xFF) << "page byte " << i;
}

// gtest parameter names may hold only letters, digits and underscores, so hyphens are removed:
// "talon-ext" becomes "talonext" and "no-esc" becomes "noesc".
std::string presetTestName(const ::testing::TestParamInfo<PresetExpectation>& info) {
  std::string name = info.param.name;
  std::erase(name, '-');
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, DemoPreset, ::testing::ValuesIn(kPresets), presetTestName);

// Copies only each preset's block length (80 for orca, 92 for talon-ext) and checks fields whose
// values differ between the two families.
TEST(DemoPresetBlocks, OrcaAndExtendedTalonCarryTheirFamilysOwnWords) {
  params::EscParameterBlock orca;
  const auto orcaAdapter = demoPreset("orca");
  std::copy_n(orcaAdapter->eeprom.begin(), 80, orca.bytes().begin());
  EXPECT_EQ(orca.get(params::field::slewRatePos), 500);
  EXPECT_EQ(orca.get(params::field::capacityLimit), 128);
  EXPECT_EQ(orca.get(params::field::opaque54), 5000);

  params::EscParameterBlock extended;
  const auto talonExt = demoPreset("talon-ext");
  std::copy_n(talonExt->eeprom.begin(), 92, extended.bytes().begin());
  EXPECT_EQ(extended.get(params::field::slewRatePos), 1000);
  EXPECT_EQ(extended.get(params::field::packCutoff), 14300);
  EXPECT_EQ(extended.get(params::field::maxMotorCurrent), 250);  // size 200
  EXPECT_EQ(extended.get(params::field::maxBecCurrent), 12500);
  EXPECT_EQ(extended.get(params::field::capacityWarning), 0);
}

// Each preset run through the link's start-up, as the demonstration runs it.
class DemoPresetStartup : public testing::LinkFixture {
 protected:
  // A failing ASSERT here only returns from this helper, so the calling test carries on and fails
  // at its own checks instead.
  void startWith(const char* preset) {
    const auto interface = demoPresetInterface(preset);
    ASSERT_TRUE(interface);
    transport.plug(*interface);
    startupConnect(ctx);
  }
};

// Combines the link fixture with a parameter interface, so the TEST_P body can use the fixture's
// transport, state and window.
class DemoEscPresetStartup : public DemoPresetStartup,
                             public ::testing::WithParamInterface<PresetExpectation> {};

// A successful start-up opens a session on the wavepuck path and copies the first blockLength
// EEPROM bytes into state.block. It shows no message, and the window sees exactly a refresh and
// then a populate.
TEST_P(DemoEscPresetStartup, ConnectsReadsItsBlockAndPopulates) {
  const PresetExpectation& expected = GetParam();
  startWith(expected.name);

  ASSERT_TRUE(state.session.isOpen());
  EXPECT_EQ(state.session.devicePath, "demo:wavepuck");
  EXPECT_EQ(state.session.productId, 1);
  EXPECT_EQ(state.session.adapter.adapterVersion, expected.adapterVersion);
  EXPECT_EQ(state.session.escTypeCode(), expected.escTypeCode);
  EXPECT_EQ(state.session.escBootloaderVersion(), expected.escBootloaderVersion);
  EXPECT_EQ(state.session.descriptorRevision(), expected.descriptorRevision);
  EXPECT_EQ(state.session.escFirmwareVersion(), expected.escFirmwareVersion);
  EXPECT_EQ(state.block.blockLength(), expected.blockLength);
  EXPECT_TRUE(std::equal(state.block.bytes().begin(),
                         state.block.bytes().begin() + expected.blockLength,
                         transport.find("demo:wavepuck")->adapter.eeprom.begin()));
  EXPECT_TRUE(window.messages().empty());
  EXPECT_EQ(window.sequence(), (Words{"refresh", "populate"}));
}

// The first four rows are orca, talon, talon-ext and vesta: the presets whose ESC start-up can
// connect to.
INSTANTIATE_TEST_SUITE_P(EscPresets, DemoEscPresetStartup,
                         ::testing::ValuesIn(std::begin(kPresets), std::begin(kPresets) + 4),
                         presetTestName);

// With no ESC, start-up shows one message before its refresh and leaves the session closed.
TEST_F(DemoPresetStartup, NoEscShowsItsMessageAndLeavesNoConnection) {
  startWith("no-esc");
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_EQ(window.messages()[0].text, testing::withInstructions(testing::kNoEscText));
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
}

TEST_F(DemoPresetStartup, BootloaderShowsTheWrongModeMessageAndLeavesNoConnection) {
  startWith("bootloader");
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_EQ(window.messages()[0].text, testing::withInstructions(testing::kWrongModeText));
  EXPECT_EQ(window.sequence(), (Words{"message", "refresh"}));
  EXPECT_FALSE(state.session.isOpen());
}

// Calls connectAdapter alone, not the full start-up, so the session's adapter fields are filled
// even though the mode is nonzero.
TEST_F(DemoPresetStartup, TheBootloaderReportsItsFirmwareFromFlash) {
  transport.plug(*demoPresetInterface("bootloader"));
  ASSERT_EQ(connectAdapter(ctx), 0);
  EXPECT_NE(state.session.adapter.mode, 0);
  EXPECT_EQ(state.session.adapter.adapterVersion, 0x00020000u);
}

TEST_F(DemoPresetStartup, TheExtendedTalonTakesAWriteOfItsChangedBlock) {
  startWith("talon-ext");
  ASSERT_TRUE(state.session.isOpen());
  // The checksum is recomputed after the change, so the block written carries a checksum that
  // matches its contents.
  state.block.set(params::field::maxFetTemp, std::uint16_t{85});
  storeChecksum(state.block);

  EXPECT_TRUE(link::writeEscBlock(ctx, state.block).written);
  const auto& eeprom = transport.find("demo:wavepuck")->adapter.eeprom;
  EXPECT_TRUE(std::equal(state.block.bytes().begin(), state.block.bytes().end(), eeprom.begin()));
  // Byte 92 is the first byte past the extended block, and it must remain erased after the write.
  EXPECT_EQ(eeprom[92], 0xFF);
}

}  // namespace
}  // namespace trimwerk::sim
