/*
 * Drives the store and load-defaults buttons against a simulated adapter and checks what reaches
 * its EEPROM, the messages shown, the pauses taken and the progress bar. The fixture connects and
 * shows the window before each test, then empties the transport log and the pause list. Control
 * 1034 stores, 1009 loads defaults, and 1006 and 1026 are fields. The defaults dialog is replaced
 * by a runner that returns a fixed choice, so no click waits on a person.
 */
#include "support/expected_checksum.h"
#include "ui/qt/transfer_progress.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

using namespace std::chrono_literals;

class StoreAndDefaults : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    connectTo(sim::sampleAdapter());
    showActive();
    // Cleared after connecting, so sentCommands() and pauses hold only what the test's own clicks
    // cause.
    transport.clearLog();
    pauses.clear();
  }
  // The first `length` bytes of the simulated adapter's EEPROM; `length` must not exceed its size.
  std::vector<std::uint8_t> eepromBlock(std::size_t length) {
    return {adapter().eeprom.begin(), adapter().eeprom.begin() + static_cast<long>(length)};
  }
};

TEST_F(StoreAndDefaults, StoreWritesTheEditedBlockWithItsChecksum) {
  typeInto(1006, "7000");
  QTest::mouseClick(control(1034), Qt::LeftButton);

  const auto bytes = state.block.bytes();
  // The adapter now holds the same first 80 bytes as the in-memory block, whose checksum covers
  // its first 76.
  EXPECT_EQ(eepromBlock(80), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 80));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
  EXPECT_EQ(state.block.get(params::field::settingsChecksumStandard),
            expectedChecksum(state.block.bytes(), 76));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            u"The configuration parameters has been transfered to the ESC successfully");
  EXPECT_EQ(messages[0].caption, u"");
  // Seven 20 ms pauses and the erase wait, then three pauses of the read-back.
  EXPECT_EQ(pauses.size(), 11u);
  EXPECT_FALSE(clientArea->findChild<ui::qt::TransferProgress*>()->isVisible());
}

TEST_F(StoreAndDefaults, StoreDoesNothingForAnUnknownFamily) {
  state.session.escTypeRecord[1] = 0x00;  // family code bits now say 0
  state.session.escTypeRecord[2] = 0x19;  // family 400
  QTest::mouseClick(control(1034), Qt::LeftButton);
  EXPECT_TRUE(sentCommands().empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(StoreAndDefaults, ProgressFollowsTheCommandsOfAStore) {
  std::vector<std::pair<int, int>> seen;
  auto* bar = clientArea->findChild<ui::qt::TransferProgress*>();
  // With the adapter's faults cleared the store runs through, so the success box is reached.
  transport.find(kAdapterPath)->adapter.faults.clear();
  // Record what the bar shows each time the link reports progress.
  clientArea->setMessagePresenter(
      [&](QWidget*, const std::u16string&, const std::u16string&, link::MessageIcon) {
        // Stands in for the message box and records the bar at the moment a message appears.
        seen.emplace_back(bar->done(), bar->total());
      });
  QTest::mouseClick(control(1034), Qt::LeftButton);
  ASSERT_EQ(seen.size(), 1u);  // the success box
  EXPECT_EQ(seen[0].first, seen[0].second) << "the bar is full when the box appears";
  EXPECT_GT(seen[0].second, 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StoreAndDefaults, LoadDefaultsRunsTheFamilysRoutineAndRepopulates) {
  typeInto(1006, "7000");
  clientArea->setDefaultsDialogRunner([](QWidget*) { return 4; });  // RC Car
  QTest::mouseClick(control(1009), Qt::LeftButton);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 5600);
  EXPECT_EQ(state.block.get(params::field::flags), 0x0003A207u);
  EXPECT_EQ(textOf(1006), "5600mV");
  EXPECT_EQ(textOf(1026), "200ms");
  EXPECT_TRUE(sentCommands().empty()) << "defaults stay in memory until stored";
}

TEST_F(StoreAndDefaults, CancelledDefaultsChangeNothing) {
  typeInto(1006, "7000");
  // A return of 0 counts as cancelling, so the edited 7000 stays.
  clientArea->setDefaultsDialogRunner([](QWidget*) { return 0; });
  QTest::mouseClick(control(1009), Qt::LeftButton);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 7000);
  EXPECT_EQ(textOf(1006), "7000mV");
}

}  // namespace
}  // namespace trimwerk::testing
