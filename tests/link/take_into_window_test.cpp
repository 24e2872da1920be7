// Every way a block comes into the window leaves it valid, ready to be stored and belonging to the
// ESC and adapter it was taken for: backups and "-unsaved" files are named and matched by these.
#include <gtest/gtest.h>

#include "link/connection.h"
#include "link/take_into_window.h"
#include "link_fixture.h"
#include "params/checksum.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::link {
namespace {

// What the sample adapter tells of itself and its ESC: a WAVEPUCK of version 0x00010300 with a
// TALON 160 (type code 200 << 12 | 160), descriptor revision 1025, firmware 3, ESC bootloader
// 0x102.
constexpr std::uint32_t kSampleTypeCode = 819360;

void expectSampleRecords(const ProgramState& state) {
  EXPECT_EQ(state.blockEsc.escTypeCode, kSampleTypeCode);
  EXPECT_EQ(state.blockEsc.escFirmwareVersion, 3);
  EXPECT_EQ(state.blockEsc.descriptorRevision, 1025);
  EXPECT_EQ(state.blockEsc.escBootloaderVersion, 0x102u);
  EXPECT_EQ(state.blockAdapter.productName, "WAVEPUCK");
  EXPECT_EQ(state.blockAdapter.version, 0x00010300u);
}

// A valid 80-byte block other than the sample's.
params::EscParameterBlock otherBlock() {
  params::EscParameterBlock block;
  block.set(params::field::blockLength, std::uint16_t{80});
  block.set(params::field::becVoltage, std::uint16_t{6400});
  params::storeChecksum(block);
  return block;
}

// A file of another ESC and adapter than the sample's: a TALON 200 with firmware 4 behind a
// TUNE-CUBE.
settings::SettingsFile otherFile() {
  settings::SettingsFile file;
  file.block = otherBlock();
  file.esc.escTypeCode = (200u << 12) | 200;
  file.esc.escFirmwareVersion = 4;
  file.adapter.productName = "TUNE-CUBE";
  file.adapter.version = 0x00020100;
  return file;
}

class TakeIntoWindow : public testing::LinkFixture {
 protected:
  void TearDown() override { teardownLink(ctx); }

  // The sample TALON whose settings page is erased, connected; the recovery question is closed
  // without an answer, so the ESC's settings stay missing and the window holds nothing.
  void connectWithoutSettings() {
    sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);
    std::fill(device.adapter.eeprom.begin(), device.adapter.eeprom.end(), sim::kErasedByte);
    transport.plug(device);
    startupConnect(ctx);
    ASSERT_TRUE(state.session.isOpen());
    ASSERT_TRUE(state.settingsMissing);
    ASSERT_FALSE(state.blockValid);
  }
};

// As trimwerk-cli's write, restore and defaults take their block for an ESC whose own settings
// were missing: the block is the window's, and it belongs to the connected ESC and adapter.
TEST_F(TakeIntoWindow, ABlockBelongsToTheConnectedEscAndAdapter) {
  connectWithoutSettings();
  EXPECT_EQ(state.blockEsc.escTypeCode, 0u);  // nothing was taken yet

  EXPECT_TRUE(takeIntoWindow(state, otherBlock()));
  EXPECT_EQ(state.block, otherBlock());
  EXPECT_TRUE(state.blockValid);
  EXPECT_FALSE(state.settingsMissing);
  expectSampleRecords(state);

  // Taken once more, the settings were no longer missing.
  EXPECT_FALSE(takeIntoWindow(state, otherBlock()));
}

TEST_F(TakeIntoWindow, AFileTakenWhileConnectedBelongsToTheConnectedEsc) {
  connectWithoutSettings();
  EXPECT_TRUE(takeIntoWindow(state, otherFile()));
  EXPECT_EQ(state.block, otherBlock());
  expectSampleRecords(state);
}

// After a failed write closed the session, a backup taken into the window belongs to the ESC and
// adapter it names.
TEST(TakeIntoWindowWithoutSession, AFileBelongsToTheEscAndAdapterItNames) {
  ProgramState state;
  EXPECT_FALSE(takeIntoWindow(state, otherFile()));
  EXPECT_EQ(state.block, otherBlock());
  EXPECT_TRUE(state.blockValid);
  EXPECT_EQ(state.blockEsc, otherFile().esc);
  EXPECT_EQ(state.blockAdapter, otherFile().adapter);
}

}  // namespace
}  // namespace trimwerk::link
