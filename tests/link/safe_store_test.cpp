// Storing with a backup before and a read-back after; what a read does to changes not stored; an
// ESC whose settings are missing or damaged. Each fault a store can meet on the way is run on the
// simulated adapter.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/message_text.h"
#include "link/safe_store.h"
#include "link_fixture.h"
#include "params/checksum.h"
#include "params/model_defaults.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::link {
namespace {

using testing::LinkFixture;
using Words = std::vector<std::string>;

// 2026-12-12 20:30:15 UTC
constexpr std::chrono::seconds kStoreTime{1797107415};

// Tests compare whole messages with this text. Failure tests also check that it never shows.
constexpr std::u16string_view kSuccessText =
    u"The configuration parameters has been transfered to the ESC successfully";

// Each test works in its own temporary folder, named after the test and the process id so separate
// runs do not share backups. The clock is fixed, so backup names are known in advance.
class SafeStore : public LinkFixture {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder =
        std::filesystem::path(::testing::TempDir()) /
        (std::string("trimwerk-safe-store-") + info->name() + "-" + std::to_string(::getpid()));
    // Clears whatever an earlier run with the same name left behind.
    std::filesystem::remove_all(folder);
    state.backupFolder = folder / "backups";
    state.clock = [] { return std::chrono::system_clock::time_point(kStoreTime); };
  }
  void TearDown() override {
    // The link is torn down before its backup folder is removed.
    teardownLink(ctx);
    std::filesystem::remove_all(folder);
  }

  // The sample TALON 160 with its valid 80-byte block, connected and read.
  void connect() {
    // A fresh adapter arrives, startupConnect opens the session and reads the block, and
    // forgetHistory makes every log start at the test's own actions.
    plugAdapter();
    startupConnect(ctx);
    ASSERT_TRUE(state.session.isOpen());
    ASSERT_TRUE(state.escBlock.has_value());
    forgetHistory();
  }

  // Unplugs and plugs the adapter in again with what its ESC holds now.
  void replug() {
    // The interface, with the EEPROM contents the simulated ESC has now, is copied before unplug
    // removes it from the transport. Plugging the copy back makes the link see that same ESC
    // arrive again.
    sim::SimulatedInterface device = *transport.find(kAdapterPath);
    transport.unplug(kAdapterPath);
    transport.plug(std::move(device));
  }

  // Names are sorted so comparisons do not depend on directory order. A folder that was never made
  // gives an empty list.
  std::vector<std::filesystem::path> backups() const {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(state.backupFolder)) {
      for (const auto& entry : std::filesystem::directory_iterator(state.backupFolder))
        found.push_back(entry.path().filename());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // The first `length` bytes of the simulated EEPROM, which is what the ESC really holds.
  std::vector<std::uint8_t> escPage(std::size_t length) {
    const auto& eeprom = adapterAt().eeprom;
    return {eeprom.begin(), eeprom.begin() + static_cast<long>(length)};
  }
  // Only the block's own length is compared, so storage past the end of the block never affects a
  // result.
  std::vector<std::uint8_t> blockBytes(const params::EscParameterBlock& block) {
    return {block.bytes().begin(), block.bytes().begin() + block.blockLength()};
  }

  // Any command other than ReadEeprom counts as one that could change the ESC.
  bool sentAnyWriteCommand() const {
    for (CommandCode code : sentCommands()) {
      if (code != CommandCode::ReadEeprom)
        return true;
    }
    return false;
  }

  std::filesystem::path folder;
};

TEST_F(SafeStore, BacksUpWhatTheEscHeldThenWritesAndReadsBack) {
  connect();
  const params::EscParameterBlock before = *state.escBlock;
  state.block.set(params::field::becVoltage, std::uint16_t{6000});

  // The backup name joins the ESC type with the fixed store time. The file must hold the block
  // from before the edit, not the edited one.
  const StoreReport report = storeParameterBlock(ctx);

  EXPECT_EQ(report.outcome, StoreOutcome::Stored);
  EXPECT_EQ(report.backup, state.backupFolder / "TALON-160-20261212-203015.json");
  const auto backup = settings::readSettingsFile(report.backup);
  ASSERT_TRUE(backup.file.has_value()) << backup.detail;
  EXPECT_EQ(blockBytes(backup.file->block), blockBytes(before)) << "the settings from before";
  // Lock, protection off, erase, address, two chunks, protection on, unlock, then the read-back.
  EXPECT_EQ(
      sentCommands(),
      (std::vector<CommandCode>{
          CommandCode::SystemLock, CommandCode::FlashWriteProtect, CommandCode::EraseEepromPage,
          CommandCode::AssignWriteAddress, CommandCode::WriteDataBlock, CommandCode::WriteDataBlock,
          CommandCode::FlashWriteProtect, CommandCode::SystemLock, CommandCode::ReadEeprom,
          CommandCode::ReadEeprom, CommandCode::ReadEeprom}));
  // The page read from the EEPROM matches the window's block byte for byte, and the store leaves
  // nothing unstored.
  EXPECT_EQ(escPage(80), blockBytes(state.block));
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_EQ(window.messages()[0].text, kSuccessText);
  EXPECT_FALSE(hasUnstoredChanges(state));
  EXPECT_TRUE(state.session.isOpen());
}

TEST_F(SafeStore, ABackupThatCannotBeSavedStopsTheStoreBeforeAnyCommand) {
  connect();
  // A plain file stands where a folder is needed, so the backup folder beneath it cannot be
  // created.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "not-a-folder") << "x";
  state.backupFolder = folder / "not-a-folder" / "backups";
  state.block.set(params::field::becVoltage, std::uint16_t{6000});

  const StoreReport report = storeParameterBlock(ctx);

  EXPECT_EQ(report.outcome, StoreOutcome::BackupFailed);
  // With no backup, no command at all reaches the adapter, and the edit and the session both
  // survive the refusal.
  EXPECT_TRUE(sentCommands().empty());
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_TRUE(window.messages()[0].text.starts_with(
      u"The ESC's settings could not be backed up, so nothing was written to the ESC."));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(state.session.isOpen());
}

TEST_F(SafeStore, ADifferentReadBackIsNoSuccess) {
  connect();
  // The fault changes one written byte once, so the read-back shows 15 where 14 was written.
  sim::armDemoFault(adapterAt(), sim::DemoFault::CorruptWrite);  // the pole count's byte
  state.block.set(params::field::poleCount, std::uint16_t{14});
  params::EscParameterBlock typed = state.block;
  // The copy gets its checksum the way the store gives one to state.block, so the two can be
  // compared after the store.
  storeChecksum(typed);  // as every store does first

  const StoreReport report = storeParameterBlock(ctx);

  EXPECT_EQ(report.outcome, StoreOutcome::Mismatch);
  ASSERT_EQ(window.messages().size(), 1u);
  const auto message = window.messages()[0];
  EXPECT_EQ(message.icon, MessageIcon::Error);
  // What differs; the way back is each program's own (the window's offer, the command line's
  // command), so that the command line never speaks of the window.
  EXPECT_EQ(message.text,
            u"The ESC holds other settings than were written to it:\r\n"
            u"Pole count: written 14, read back 15");
  EXPECT_EQ(report.backup, state.backupFolder / "TALON-160-20261212-203015.json");
  for (const auto& m : window.messages())
    EXPECT_NE(m.text, kSuccessText);
  EXPECT_TRUE(state.session.isOpen());
  // A mismatch keeps the session open and the user's values as typed, so the store can simply be
  // tried again, as it is below.
  EXPECT_EQ(blockBytes(state.block), blockBytes(typed)) << "the user's values stay";
  EXPECT_TRUE(hasUnstoredChanges(state));

  // The fault struck once: storing again succeeds.
  forgetHistory();
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  EXPECT_EQ(escPage(80), blockBytes(state.block));
}

TEST_F(SafeStore, AWriteFailingBeforeTheEraseKeepsTheEditsAcrossAReplug) {
  connect();
  // The first SystemLock gets an error reply, so the store fails before anything is erased, and
  // the session closes.
  sim::failNth(adapterAt(), CommandCode::SystemLock, 1, sim::FaultKind::ErrorReply, 5);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::WriteFailed);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_TRUE(hasUnstoredChanges(state));

  forgetHistory();
  // Answer 0 picks the first choice offered when the ESC comes back.
  window.answers = {0};  // keep my changes
  replug();
  ASSERT_EQ(window.questions().size(), 1u);
  EXPECT_EQ(window.questions()[0].answers,
            (std::vector<std::u16string>{u"Keep my changes", u"Take the ESC's settings"}));
  EXPECT_EQ(window.questions()[0].dismissAnswer, 0) << "Escape keeps the changes";
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(window.sequence().back(), "populate");

  forgetHistory();
  const StoreReport report = storeParameterBlock(ctx);
  EXPECT_EQ(report.outcome, StoreOutcome::Stored);
  EXPECT_EQ(escPage(80), blockBytes(state.block));
  // The ESC held the same bytes as at the first attempt: no second backup of them.
  EXPECT_EQ(backups(), (std::vector<std::filesystem::path>{"TALON-160-20261212-203015.json"}));
}

TEST_F(SafeStore, AReplugWhileTheFailureBoxIsOpenAsksBeforeReplacingTheEdits) {
  connect();
  sim::failNth(adapterAt(), CommandCode::SystemLock, 1, sim::FaultKind::ErrorReply, 5);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  bool replugged = false;
  // The hook runs for every message shown. The flag makes it replug only once, while the failure
  // message is still open.
  window.whileMessageShown = [&](const testing::WindowEvent&) {
    if (!replugged) {
      replugged = true;
      replug();  // the adapter re-enumerates by itself
    }
  };
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::WriteFailed);
  ASSERT_EQ(window.questions().size(), 1u);  // closed without an answer: the edits stay
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(hasUnstoredChanges(state));
}

TEST_F(SafeStore, AnEscErasedByAnUnfinishedWriteGetsTheUsersBlock) {
  connect();
  // The adapter vanishes right after the erase, leaving the page erased and the session closed.
  sim::armDemoFault(adapterAt(), sim::DemoFault::UnplugAfterErase);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::WriteFailed);
  EXPECT_FALSE(state.session.isOpen());
  EXPECT_EQ(transport.find(kAdapterPath), nullptr) << "the adapter vanished";
  // The removal is handed to the link only now. takeVanished then returns the removed interface so
  // it can be plugged back in, still erased.
  transport.deliverPendingRemovals();

  auto vanished = transport.takeVanished(kAdapterPath);
  ASSERT_TRUE(vanished.has_value());
  EXPECT_TRUE(std::all_of(vanished->adapter.eeprom.begin(), vanished->adapter.eeprom.end(),
                          [](std::uint8_t b) { return b == 0xFF; }))
      << "the page stays erased";
  forgetHistory();
  transport.plug(std::move(*vanished));

  // The settings are missing, and the window's changes for this ESC type can be stored at once;
  // the backup from before the failed write is offered in their place, and closing keeps them.
  EXPECT_TRUE(state.session.isOpen());
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_TRUE(window.messages().empty());
  ASSERT_EQ(window.questions().size(), 1u);
  EXPECT_TRUE(window.questions()[0].text.starts_with(u"The ESC holds no valid settings"));
  EXPECT_EQ(window.questions()[0].answers,
            (std::vector<std::u16string>{u"Keep my changes",
                                         u"Restore the backup from before the failed write"}));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(window.sequence().back(), "populate");

  // The kept edits are valid for this ESC type, so they store at once over the erased page.
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  EXPECT_EQ(escPage(80), blockBytes(state.block));
}

TEST_F(SafeStore, AnEscErasedBehindTheProgramsBackKeepsTheTypedValues) {
  connect();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  // The page is erased outside any store, so no backup from a failed write exists to offer.
  std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
  forgetHistory();
  replug();

  // No store failed: nothing to offer in place of the typed values, which can be stored at once.
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_TRUE(window.questions().empty());
  ASSERT_FALSE(window.messages().empty());  // after the one of the adapter's removal
  EXPECT_TRUE(window.messages().back().text.ends_with(
      u"The changes in the window that were not stored are kept: they can be stored in the ESC "
      u"now."));
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  EXPECT_EQ(escPage(80), blockBytes(state.block));
}

TEST_F(SafeStore, NoReplyToTheFirstChunkIsAFailedWriteWithTheEditsKept) {
  connect();
  // The first data chunk gets no reply. That counts as a failed write, and the user's edits and
  // unstored state stay.
  sim::armDemoFault(adapterAt(), sim::DemoFault::NoReplyToData);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::WriteFailed);
  for (const auto& m : window.messages())
    EXPECT_NE(m.text, kSuccessText);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(hasUnstoredChanges(state));
}

// What was stored reads back as written, in either form of the block, with a valid checksum; the
// reads here are the test's own, after the store's.
struct RoundTripCase {
  const char* name;
  std::uint16_t blockLength;
  params::U16Field field;
  std::uint16_t value;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class StoredRoundTrip : public SafeStore, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(StoredRoundTrip, ReadsBackAsWritten) {
  const RoundTripCase& c = GetParam();
  connect();
  ASSERT_EQ(state.block.blockLength(), 80);
  // Changing the length field switches the form. The pole count is changed too, so both forms are
  // checked on one shared field.
  state.block.set(params::field::blockLength, c.blockLength);
  state.block.set(c.field, c.value);
  state.block.set(params::field::poleCount, std::uint16_t{14});

  ASSERT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);

  params::EscParameterBlock readBack;
  // The read is a fresh one into an empty block, not the store's own read-back.
  ASSERT_EQ(readEscBlock(ctx, readBack), EscReadOutcome::Complete);
  EXPECT_EQ(readBack, state.block);
  EXPECT_EQ(readBack.blockLength(), c.blockLength);
  EXPECT_EQ(readBack.get(c.field), c.value);
  EXPECT_EQ(readBack.get(params::field::poleCount), 14);
  EXPECT_TRUE(checksumMatches(readBack));
  EXPECT_EQ(state.escBlock, readBack) << "the ESC's settings as last read";
}

// The name generator gives each case its name, so test names end in Standard or Extended.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredRoundTrip,
    ::testing::Values(RoundTripCase{"Standard", 80, params::field::becVoltage, 6000},
                      RoundTripCase{"Extended", 92, params::field::maxBecCurrent, 12500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeStore, AnAnswerThatComesAfterItsTimeOutDoesNotSpoilTheNextStore) {
  connect();
  // The closing FlashWriteProtect(1) answers only after its read has given up.
  sim::failNth(adapterAt(), CommandCode::FlashWriteProtect, 2, sim::FaultKind::LateReply);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  // A late answer to the closing FlashWriteProtect still leaves the store reported as Stored.
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  ASSERT_TRUE(state.session.isOpen());
  forgetHistory();

  // The late answer waits when the next store begins: it must not pass for SystemLock's.
  state.block.set(params::field::becVoltage, std::uint16_t{6200});
  // The second store succeeds with the success message and the page as typed.
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_EQ(window.messages().at(0).text, kSuccessText);
  EXPECT_EQ(escPage(80), blockBytes(state.block));
  EXPECT_TRUE(state.session.isOpen());
}

TEST_F(SafeStore, ADamagedBlockIsNotTakenForSettingsAndCannotBeStoredOver) {
  plugAdapter();
  // A write that stopped half-way: a valid header, then erased bytes.
  std::fill(adapterAt().eeprom.begin() + 40, adapterAt().eeprom.end(), 0xFF);
  startupConnect(ctx);

  EXPECT_TRUE(state.session.isOpen());
  EXPECT_TRUE(state.settingsMissing);
  ASSERT_EQ(window.questions().size(), 1u);
  EXPECT_TRUE(window.questions()[0].text.starts_with(
      u"The ESC's settings are damaged: the checksum of the block does not match its contents."));
  EXPECT_EQ(
      window.questions()[0].answers,
      (std::vector<std::u16string>{u"Load defaults", u"Keep the values as read", u"Not now"}));
  EXPECT_EQ(window.questions()[0].dismissAnswer, 2) << "Escape: not now";
  const Words sequence = window.sequence();
  // With no populate, the damaged values never reach the window's fields.
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "populate"), 0);

  forgetHistory();
  // A store is refused before any command while the window holds no valid settings.
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Refused);
  EXPECT_TRUE(sentCommands().empty());
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_TRUE(window.messages()[0].text.starts_with(
      u"The window holds no valid settings for this ESC, so nothing was written."));
}

TEST_F(SafeStore, AnErasedEscIsRestoredFromTheNewestBackup) {
  connect();
  // A first store creates the backup that holds the settings from before it.
  state.block.set(params::field::becVoltage, std::uint16_t{6400});
  ASSERT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  const std::vector<std::uint8_t> before = blockBytes(*state.escBlock);  // what the backup holds
  const auto backup =
      settings::readSettingsFile(state.backupFolder / "TALON-160-20261212-203015.json");
  ASSERT_TRUE(backup.file.has_value());

  std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
  forgetHistory();
  // Answer 0 picks "Restore the newest backup" from the choices checked below.
  window.answers = {0};  // restore the newest backup
  replug();
  ASSERT_EQ(window.questions().size(), 1u);
  EXPECT_EQ(
      window.questions()[0].answers,
      (std::vector<std::u16string>{u"Restore the newest backup", u"Load defaults", u"Not now"}));
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_EQ(blockBytes(state.block), blockBytes(backup.file->block));
  EXPECT_NE(blockBytes(state.block), before) << "the backup holds the settings before the store";
  EXPECT_EQ(window.sequence().back(), "populate");

  forgetHistory();
  EXPECT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  // The next store writes the restored backup's block to the ESC.
  EXPECT_EQ(escPage(80), blockBytes(backup.file->block));
}

TEST_F(SafeStore, AnErasedEscGetsDefaultsThroughTheWindow) {
  plugAdapter();
  std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
  window.answers = {0};  // load defaults
  // The window's defaults action: it fills the block with defaults and marks it valid and no
  // longer missing.
  window.loadDefaults = [this] {
    applyTalonVestaDefaults(state.block, params::ModelType::SportsPlane);
    state.blockValid = true;
    state.settingsMissing = false;
    return true;
  };
  startupConnect(ctx);
  // The question comes between two refreshes, and the defaults appear in the window only after the
  // answer.
  EXPECT_EQ(window.sequence(), (Words{"refresh", "question", "defaults", "refresh", "populate"}));
  EXPECT_FALSE(state.settingsMissing);

  forgetHistory();
  const StoreReport report = storeParameterBlock(ctx);
  EXPECT_EQ(report.outcome, StoreOutcome::Stored);
  // The ESC held no valid block, so no backup file is named.
  EXPECT_TRUE(report.backup.empty()) << "the ESC held nothing to back up";
  EXPECT_EQ(escPage(80), blockBytes(state.block));
}

TEST_F(SafeStore, ChangesForAnotherEscTypeAreSavedBeforeItsSettingsAreShown) {
  connect();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  transport.unplug(kAdapterPath);

  sim::SimulatedInterface orca = sim::adapterInterface(kAdapterPath);
  // The new ESC gets another type and a default block in the standard 80-byte form.
  sim::setEscType(orca.adapter, (std::uint32_t{100} << 12) | 60);
  params::EscParameterBlock orcaBlock;
  applyOrcaDefaults(orcaBlock, params::ModelType::Helicopter);
  sim::storeInEeprom(orca.adapter, std::span(orcaBlock.bytes()).first(80));
  forgetHistory();
  transport.plug(std::move(orca));

  EXPECT_TRUE(window.questions().empty());
  // The unsaved edits for the old type are written beside the backups, with an "-unsaved" name,
  // instead of being asked about.
  const auto unsaved = state.backupFolder / "TALON-160-20261212-203015-unsaved.json";
  const auto saved = settings::readSettingsFile(unsaved);
  ASSERT_TRUE(saved.file.has_value()) << saved.detail;
  EXPECT_EQ(saved.file->block.get(params::field::becVoltage), 6000);
  EXPECT_EQ(saved.file->esc.type().family, 200);
  ASSERT_EQ(window.messages().size(), 1u);
  // The message names that file, with its path turned into UTF-16 by utf16FromUtf8.
  EXPECT_NE(window.messages()[0].text.find(utf16FromUtf8(unsaved.string())), std::u16string::npos);
  // After the save, the window shows the new ESC's own block.
  EXPECT_EQ(blockBytes(state.block), blockBytes(orcaBlock));
}

}  // namespace
}  // namespace trimwerk::link
