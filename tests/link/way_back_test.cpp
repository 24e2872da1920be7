// The way back to the settings an ESC held: after a failed store, exactly the backup the failure
// named, whatever a wrong clock once wrote and whichever ESC of the same type was stored since;
// shown with its date and how it differs before anything is taken; and the window's own values
// kept in a file whenever a backup or defaults replace them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "link/connection.h"
#include "link/message_text.h"
#include "link/safe_store.h"
#include "link/settings_snapshot.h"
#include "link/way_back.h"
#include "link_fixture.h"
#include "params/checksum.h"
#include "params/model_defaults.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::link {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::u16string>;
using testing::WindowEvent;

// 2026-12-12 20:30:15 UTC
constexpr std::chrono::seconds kStoreTime{1797107415};

const std::u16string kFromBeforeTheFailedWrite = u"Restore the backup from before the failed write";

bool holds(const std::u16string& text, const std::u16string& piece) {
  return text.find(piece) != std::u16string::npos;
}

class WayBack : public testing::LinkFixture {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("trimwerk-way-back-") + info->name() + "-" + std::to_string(::getpid());
    std::replace(name.begin(), name.end(), '/', '_');
    folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    state.backupFolder = folder / "backups";
    state.clock = [this] { return now; };
  }
  void TearDown() override {
    teardownLink(ctx);
    std::filesystem::remove_all(folder);
  }

  // The sample TALON 160 with its valid 80-byte block (5600 mV), connected and read.
  void connect() {
    plugAdapter();
    startupConnect(ctx);
    ASSERT_TRUE(state.session.isOpen());
    ASSERT_TRUE(state.escBlock.has_value());
    forgetHistory();
  }

  // A backup of the connected ESC's type with other settings (6400 mV), saved while the clock
  // was two hours ahead: by its date it would be newer than anything saved afterwards.
  void saveBackupDatedAhead() {
    params::EscParameterBlock other = *state.escBlock;
    other.set(params::field::becVoltage, std::uint16_t{6400});
    storeChecksum(other);
    const auto ahead = now + 2h;
    ASSERT_TRUE(settings::saveBackup(state.backupFolder,
                                     settingsSnapshot(state.session, other, ahead), ahead)
                    .created);
  }

  // A TALON 160 like the sample with another valid block (pole count 10).
  sim::SimulatedInterface otherEscOfTheSameType() {
    sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);
    params::EscParameterBlock block;
    std::copy_n(device.adapter.eeprom.begin(), params::kStandardBlockLength, block.bytes().begin());
    block.set(params::field::poleCount, std::uint16_t{10});
    storeChecksum(block);
    sim::storeInEeprom(device.adapter, std::span(block.bytes()).first(80));
    return device;
  }

  // The connected ESC's settings page is erased behind the program's back and the ESC found again:
  // the recovery asks and is given `answer`. Returns the questions asked.
  std::vector<WindowEvent> eraseAndFindAgain(int answer) {
    std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
    forgetHistory();
    window.answers = {answer};
    resetSession(state.session);
    onDeviceChange(ctx, DeviceChange{DeviceChangeKind::Arrival, {}});
    return window.questions();
  }

  // A file of the backup folder as a message names it.
  std::u16string backupPath(const char* name) const {
    return utf16FromUtf8((state.backupFolder / name).string());
  }

  static std::vector<std::uint8_t> blockBytes(const params::EscParameterBlock& block) {
    return {block.bytes().begin(), block.bytes().begin() + block.blockLength()};
  }

  std::vector<std::filesystem::path> unsavedFiles() const {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::exists(state.backupFolder)) {
      for (const auto& entry : std::filesystem::directory_iterator(state.backupFolder)) {
        if (entry.path().filename().string().ends_with("-unsaved.json"))
          found.push_back(entry.path());
      }
    }
    return found;
  }

  std::chrono::system_clock::time_point now{kStoreTime};
  std::filesystem::path folder;
};

struct FailedStoreCase {
  const char* name;
  sim::DemoFault fault;
  StoreOutcome outcome;
};

class FailedStoreOffer : public WayBack, public ::testing::WithParamInterface<FailedStoreCase> {};

// The failure names the backup made just before it, in full; the offer shows it with its date
// and how it differs from the window, and takes exactly it, the typed values kept in a file.
TEST_P(FailedStoreOffer, NamesAndTakesExactlyTheBackupMadeBeforeIt) {
  connect();
  saveBackupDatedAhead();
  const std::vector<std::uint8_t> before = blockBytes(*state.escBlock);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  sim::armDemoFault(adapterAt(), GetParam().fault);

  const StoreReport report = storeParameterBlock(ctx);
  ASSERT_EQ(report.outcome, GetParam().outcome);
  const std::filesystem::path named = state.backupFolder / "TALON-160-20261212-203015.json";
  EXPECT_EQ(report.backup, named);
  EXPECT_TRUE(report.backup.is_absolute());
  const auto backup = settings::readSettingsFile(named);
  ASSERT_TRUE(backup.file.has_value()) << backup.detail;
  EXPECT_EQ(blockBytes(backup.file->block), before);

  forgetHistory();
  window.answers = {1};
  const bool connected = state.session.isOpen();
  EXPECT_EQ(offerBackupAfterFailedStore(ctx, report), connected);
  if (!connected) {
    // A failed write closed the session: the backup is named now, and offered when the ESC is
    // read again, its page most likely erased.
    ASSERT_EQ(window.messages().size(), 1u);
    EXPECT_EQ(window.messages()[0].text,
              u"Your values are still in the window: store them again. The ESC's settings from "
              u"before the write are in " +
                  utf16FromUtf8(named.string()) + u".");
    EXPECT_TRUE(window.questions().empty());
    EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
    transport.deliverPendingRemovals();
    if (std::optional<sim::SimulatedInterface> lost = transport.takeVanished(kAdapterPath))
      transport.plug(std::move(*lost));
    else
      onDeviceChange(ctx, DeviceChange{DeviceChangeKind::Arrival, {}});
    ASSERT_TRUE(state.session.isOpen());
  }
  ASSERT_EQ(window.questions().size(), 1u);
  const WindowEvent question = window.questions()[0];
  EXPECT_EQ(question.answers, (Texts{u"Keep my changes", kFromBeforeTheFailedWrite}));
  EXPECT_TRUE(holds(question.text,
                    u"The ESC's settings from before the write that failed are in the backup " +
                        utf16FromUtf8(named.string()) + u", saved 2026-12-12 20:30:15 UTC."))
      << std::string(question.text.begin(), question.text.end());
  EXPECT_TRUE(holds(question.text,
                    u"It differs from the window in:\r\n"
                    u"BEC voltage: window 6000mV, backup 5600mV"));

  EXPECT_EQ(blockBytes(state.block), before) << "exactly the named backup";
  EXPECT_TRUE(state.blockValid);
  const auto unsaved = unsavedFiles();
  ASSERT_EQ(unsaved.size(), 1u);
  const auto kept = settings::readSettingsFile(unsaved[0]);
  ASSERT_TRUE(kept.file.has_value()) << kept.detail;
  EXPECT_EQ(kept.file->block.get(params::field::becVoltage), 6000) << "the typed values";
  ASSERT_FALSE(window.messages().empty());
  EXPECT_TRUE(holds(window.messages().back().text, utf16FromUtf8(unsaved[0].string())));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, FailedStoreOffer,
    ::testing::Values(
        FailedStoreCase{"CorruptWrite", sim::DemoFault::CorruptWrite, StoreOutcome::Mismatch},
        FailedStoreCase{"UnplugAfterErase", sim::DemoFault::UnplugAfterErase,
                        StoreOutcome::WriteFailed},
        FailedStoreCase{"NoReplyToData", sim::DemoFault::NoReplyToData, StoreOutcome::WriteFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayBack, EscapeAfterAFailedStoreKeepsTheTypedValues) {
  connect();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  sim::armDemoFault(adapterAt(), sim::DemoFault::CorruptWrite);
  const StoreReport report = storeParameterBlock(ctx);
  ASSERT_EQ(report.outcome, StoreOutcome::Mismatch);
  forgetHistory();  // no answers: the question is closed

  EXPECT_FALSE(offerBackupAfterFailedStore(ctx, report));
  EXPECT_EQ(window.questions().size(), 1u);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(unsavedFiles().empty());
}

// An ESC that held no valid settings had nothing to back up: no backup is named or offered.
TEST_F(WayBack, AFailedStoreWithoutABackupSaysTheValuesAreStillThere) {
  plugAdapter();
  std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
  window.answers = {0};  // load defaults
  window.loadDefaults = [this] {
    applyTalonVestaDefaults(state.block, params::ModelType::SportsPlane);
    state.blockValid = true;
    state.settingsMissing = false;
    return true;
  };
  startupConnect(ctx);
  ASSERT_FALSE(state.settingsMissing);
  sim::armDemoFault(adapterAt(), sim::DemoFault::NoReplyToData);
  const StoreReport report = storeParameterBlock(ctx);
  ASSERT_EQ(report.outcome, StoreOutcome::WriteFailed);
  EXPECT_TRUE(report.backup.empty());
  forgetHistory();

  EXPECT_FALSE(offerBackupAfterFailedStore(ctx, report));
  EXPECT_TRUE(window.questions().empty());
  ASSERT_EQ(window.messages().size(), 1u);
  EXPECT_EQ(window.messages()[0].text, u"Your values are still in the window: store them again.");
}

// The order of the issue: a clock two hours ahead once, a store that fails on ESC A, a store to
// ESC B of the same type, then A found erased. The recovery offers the backup the failure named,
// not B's (saved last) nor the one dated ahead.
TEST_F(WayBack, TheRecoveryOffersTheBackupTheFailureNamed) {
  connect();
  saveBackupDatedAhead();
  const std::vector<std::uint8_t> escA = blockBytes(*state.escBlock);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  sim::armDemoFault(adapterAt(), sim::DemoFault::UnplugAfterErase);
  const StoreReport failed = storeParameterBlock(ctx);
  ASSERT_EQ(failed.outcome, StoreOutcome::WriteFailed);
  EXPECT_FALSE(offerBackupAfterFailedStore(ctx, failed));  // closed: the values stay
  transport.deliverPendingRemovals();
  std::optional<sim::SimulatedInterface> erasedA = transport.takeVanished(kAdapterPath);
  ASSERT_TRUE(erasedA.has_value());

  now += 1min;
  window.answers = {1};  // take ESC B's settings in place of the window's
  transport.plug(otherEscOfTheSameType());
  ASSERT_EQ(state.block.get(params::field::poleCount), 10);
  state.block.set(params::field::becVoltage, std::uint16_t{7000});
  ASSERT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  transport.unplug(kAdapterPath);

  forgetHistory();
  now += 1min;
  window.answers = {0};
  transport.plug(std::move(*erasedA));
  ASSERT_EQ(window.questions().size(), 1u);
  const WindowEvent question = window.questions()[0];
  EXPECT_EQ(question.answers, (Texts{kFromBeforeTheFailedWrite, u"Load defaults", u"Not now"}));
  EXPECT_TRUE(holds(question.text,
                    utf16FromUtf8(failed.backup.string()) + u", saved 2026-12-12 20:30:15 UTC."))
      << std::string(question.text.begin(), question.text.end());
  EXPECT_EQ(blockBytes(state.block), escA);
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_TRUE(state.failedStoreBackup.empty()) << "taken: not offered again";
}

// Without a failure to go back to, the newest backup is the one saved last, not the one a wrong
// clock dated latest; it is shown with its date and how it differs from the window.
TEST_F(WayBack, TheNewestBackupIsTheOneSavedLast) {
  connect();
  saveBackupDatedAhead();
  const std::vector<std::uint8_t> beforeStore = blockBytes(*state.escBlock);
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  ASSERT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);
  EXPECT_TRUE(state.failedStoreBackup.empty());

  // The window's values are those stored; the ESC lost them behind the program's back.
  const std::vector<WindowEvent> questions = eraseAndFindAgain(0);
  ASSERT_EQ(questions.size(), 1u);
  const WindowEvent& question = questions[0];
  EXPECT_EQ(question.answers, (Texts{u"Restore the newest backup", u"Load defaults", u"Not now"}));
  const std::u16string newest = backupPath("TALON-160-20261212-203015.json");
  EXPECT_TRUE(holds(question.text, u"The newest backup of this ESC type is " + newest +
                                       u", saved 2026-12-12 20:30:15 UTC.\r\n"
                                       u"It differs from the window in:\r\n"
                                       u"BEC voltage: window 6000mV, backup 5600mV"))
      << std::string(question.text.begin(), question.text.end());
  EXPECT_EQ(blockBytes(state.block), beforeStore);
}

// A backup of the ESC's type in the 92-byte form (saved while the TALON ran firmware 4, say) does
// not fit this TALON, whose firmware keeps the 80-byte form: written, it would put warning limits
// where the ESC keeps its checksum. The recovery offers the newest backup that fits, as Open and
// trimwerk-cli's write judge a file.
TEST_F(WayBack, TheRecoveryOffersOnlyABackupThatFitsTheEsc) {
  connect();
  params::EscParameterBlock fitting = *state.escBlock;
  fitting.set(params::field::becVoltage, std::uint16_t{6400});
  storeChecksum(fitting);
  const auto earlier = now - 1h;
  ASSERT_TRUE(settings::saveBackup(state.backupFolder,
                                   settingsSnapshot(state.session, fitting, earlier), earlier)
                  .created);
  params::EscParameterBlock extended;
  params::applyExtendedTalonDefaults(extended, params::ModelType::SportsPlane, 160);
  ASSERT_EQ(extended.blockLength(), 92);
  ASSERT_TRUE(
      settings::saveBackup(state.backupFolder, settingsSnapshot(state.session, extended, now), now)
          .created);

  const std::vector<WindowEvent> questions = eraseAndFindAgain(0);
  ASSERT_EQ(questions.size(), 1u);
  const WindowEvent& question = questions[0];
  EXPECT_EQ(question.answers, (Texts{u"Restore the newest backup", u"Load defaults", u"Not now"}));
  const std::u16string fittingPath = backupPath("TALON-160-20261212-193015.json");
  EXPECT_TRUE(holds(question.text, u"The newest backup of this ESC type is " + fittingPath +
                                       u", saved 2026-12-12 19:30:15 UTC."))
      << std::string(question.text.begin(), question.text.end());
  EXPECT_EQ(blockBytes(state.block), blockBytes(fitting));
}

struct ReplacingWay {
  const char* name;
  bool damaged;     // else the page is erased
  bool orcaBackup;  // a backup of the ORCA is in the folder
  Texts answers;    // as offered
  int answer;       // the one chosen
  bool replaces;    // the window's block is replaced
};

class ChangesForAnotherType : public WayBack, public ::testing::WithParamInterface<ReplacingWay> {};

// The window holds unstored changes for a TALON; an ORCA whose settings are missing or damaged is
// read. Every way that replaces them keeps them in a file first, as for an ORCA with valid
// settings; "Not now" leaves them in the window.
TEST_P(ChangesForAnotherType, AreKeptInAFileBeforeAnyWayReplacesThem) {
  const ReplacingWay& c = GetParam();
  connect();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  transport.unplug(kAdapterPath);

  sim::SimulatedInterface orca = sim::adapterInterface(kAdapterPath);
  sim::setEscType(orca.adapter, (std::uint32_t{100} << 12) | 60);
  params::EscParameterBlock orcaBlock;
  applyOrcaDefaults(orcaBlock, params::ModelType::Helicopter);
  storeChecksum(orcaBlock);
  if (c.orcaBackup) {
    settings::SettingsFile file = settingsSnapshot(state.session, orcaBlock, now - 1h);
    file.esc.escTypeCode = (std::uint32_t{100} << 12) | 60;
    ASSERT_TRUE(settings::saveBackup(state.backupFolder, file, now - 1h).ok());
  }
  if (c.damaged) {
    params::EscParameterBlock damaged = orcaBlock;
    damaged.bytes()[16] ^= 0x01;  // the checksum no longer matches
    sim::storeInEeprom(orca.adapter, std::span(damaged.bytes()).first(80));
  } else {
    std::fill(orca.adapter.eeprom.begin(), orca.adapter.eeprom.end(), 0xFF);
  }
  window.answers = {c.answer};
  window.loadDefaults = [this] {  // as the window's command does
    applyOrcaDefaults(state.block, params::ModelType::SailPlane);
    state.blockValid = true;
    state.settingsMissing = false;
    state.blockEsc = settingsSnapshot(state.session, state.block, now).esc;
    return true;
  };
  forgetHistory();
  transport.plug(std::move(orca));

  ASSERT_EQ(window.questions().size(), 1u);
  EXPECT_EQ(window.questions()[0].answers, c.answers);
  if (c.orcaBackup) {
    EXPECT_TRUE(holds(window.questions()[0].text,
                      u"The window holds no settings of this ESC type to compare it with."));
  }
  const auto unsaved = unsavedFiles();
  if (!c.replaces) {
    EXPECT_TRUE(unsaved.empty());
    EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
    EXPECT_TRUE(state.settingsMissing);
    return;
  }
  ASSERT_EQ(unsaved.size(), 1u);
  EXPECT_EQ(unsaved[0].filename(), "TALON-160-20261212-203015-unsaved.json");
  const auto kept = settings::readSettingsFile(unsaved[0]);
  ASSERT_TRUE(kept.file.has_value()) << kept.detail;
  EXPECT_EQ(kept.file->esc.type().family, 200);
  EXPECT_EQ(kept.file->block.get(params::field::becVoltage), 6000);
  const auto messages = window.messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const WindowEvent& message) {
    return message.text ==
           u"The window held changes for another ESC type that were not stored. They were saved "
           u"to " +
               utf16FromUtf8(unsaved[0].string()) + u".";
  }));
  EXPECT_FALSE(state.settingsMissing);
  EXPECT_EQ(state.blockEsc.type().family, 100);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, ChangesForAnotherType,
    ::testing::Values(
        ReplacingWay{"LoadDefaults", false, false, {u"Load defaults", u"Not now"}, 0, true},
        ReplacingWay{"RestoreTheNewestBackup",
                     false,
                     true,
                     {u"Restore the newest backup", u"Load defaults", u"Not now"},
                     0,
                     true},
        ReplacingWay{"KeepTheValuesAsRead",
                     true,
                     false,
                     {u"Load defaults", u"Keep the values as read", u"Not now"},
                     1,
                     true},
        ReplacingWay{"NotNow", false, false, {u"Load defaults", u"Not now"}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every offer of a backup in place of the window's values.
enum class Offer {
  AfterFailedStore,     // at once, after a read-back that differed
  ReadAfterFailedWrite,  // when the ESC is read again after a failed write, the changes still held
  NewestForMissingSettings,  // an ESC found erased, the window holding nothing of its own
};

struct OutOfRangeOffer {
  const char* name;
  Offer offer;
  int rangeAnswer;  // to the question about the values: 0 load all the same, 1 do not, -1 Escape
};

class OutOfRangeBackup : public WayBack, public ::testing::WithParamInterface<OutOfRangeOffer> {
 protected:
  // The ESC was set up by other means: its block holds a BEC voltage of 60000 mV and 13 poles,
  // with a right checksum. Every backup made before a store holds them too.
  void connectToOddEsc() {
    plugAdapter();
    params::EscParameterBlock odd;
    std::copy_n(adapterAt().eeprom.begin(), params::kStandardBlockLength, odd.bytes().begin());
    odd.set(params::field::becVoltage, std::uint16_t{60000});
    odd.set(params::field::poleCount, std::uint16_t{13});
    storeChecksum(odd);
    sim::storeInEeprom(adapterAt(), std::span(odd.bytes()).first(80));
    startupConnect(ctx);
    ASSERT_TRUE(state.session.isOpen());
    ASSERT_EQ(state.block.get(params::field::becVoltage), 60000);
    forgetHistory();
  }
};

// A backup is checked against the family's ranges as a file that is opened: taken only when the
// user, shown the values outside with what is allowed, answers "Load them all the same". "Do not
// load" and Escape leave the window as it was, and keep no file of its values.
TEST_P(OutOfRangeBackup, IsTakenOnlyWhenTheUserConfirmsItsValues) {
  const OutOfRangeOffer& c = GetParam();
  connectToOddEsc();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  std::size_t rangeQuestion = 1;  // the offer comes first
  switch (c.offer) {
    case Offer::AfterFailedStore: {
      sim::armDemoFault(adapterAt(), sim::DemoFault::CorruptWrite);
      const StoreReport report = storeParameterBlock(ctx);
      ASSERT_EQ(report.outcome, StoreOutcome::Mismatch);
      forgetHistory();
      window.answers = {1, c.rangeAnswer};
      EXPECT_EQ(offerBackupAfterFailedStore(ctx, report), c.rangeAnswer == 0);
      break;
    }
    case Offer::ReadAfterFailedWrite: {
      sim::armDemoFault(adapterAt(), sim::DemoFault::UnplugAfterErase);
      const StoreReport report = storeParameterBlock(ctx);
      ASSERT_EQ(report.outcome, StoreOutcome::WriteFailed);
      EXPECT_FALSE(offerBackupAfterFailedStore(ctx, report));  // closed: named only
      transport.deliverPendingRemovals();
      std::optional<sim::SimulatedInterface> erased = transport.takeVanished(kAdapterPath);
      ASSERT_TRUE(erased.has_value());
      forgetHistory();
      window.answers = {1, c.rangeAnswer};
      transport.plug(std::move(*erased));
      break;
    }
    case Offer::NewestForMissingSettings: {
      ASSERT_EQ(storeParameterBlock(ctx).outcome, StoreOutcome::Stored);  // backs up the odd block
      std::fill(adapterAt().eeprom.begin(), adapterAt().eeprom.end(), 0xFF);
      forgetHistory();
      window.answers = {0, c.rangeAnswer};  // restore the newest backup
      resetSession(state.session);
      onDeviceChange(ctx, DeviceChange{DeviceChangeKind::Arrival, {}});
      break;
    }
  }

  ASSERT_EQ(window.questions().size(), rangeQuestion + 1);
  const WindowEvent question = window.questions()[rangeQuestion];
  EXPECT_EQ(question.answers, (Texts{u"Load them all the same", u"Do not load"}));
  EXPECT_EQ(question.dismissAnswer, 1);
  EXPECT_TRUE(holds(question.text, u"holds values that this ESC family does not allow:\r\n"
                                   u"BEC voltage: 60000mV (allowed: 5000..8000 mV)\r\n"
                                   u"Pole count: 13 (allowed: 2, 4 \u2026 32)"))
      << std::string(question.text.begin(), question.text.end());

  if (c.rangeAnswer == 0) {
    EXPECT_EQ(state.block.get(params::field::becVoltage), 60000);
    EXPECT_EQ(state.block.get(params::field::poleCount), 13);
    EXPECT_TRUE(state.blockValid);
    EXPECT_FALSE(state.settingsMissing);
    return;
  }
  EXPECT_TRUE(unsavedFiles().empty()) << "nothing was replaced";
  if (c.offer == Offer::NewestForMissingSettings) {
    EXPECT_TRUE(state.settingsMissing) << "as after \"Not now\"";
    EXPECT_NE(state.block.get(params::field::becVoltage), 60000) << "nothing taken";
  } else {
    EXPECT_EQ(state.block.get(params::field::becVoltage), 6000) << "the typed values stay";
    EXPECT_FALSE(state.settingsMissing) << "and can be stored";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOffer, OutOfRangeBackup,
    ::testing::Values(OutOfRangeOffer{"AfterFailedStoreLoaded", Offer::AfterFailedStore, 0},
                      OutOfRangeOffer{"AfterFailedStoreNotLoaded", Offer::AfterFailedStore, 1},
                      OutOfRangeOffer{"AfterFailedStoreEscape", Offer::AfterFailedStore, -1},
                      OutOfRangeOffer{"ReadAfterFailedWriteLoaded", Offer::ReadAfterFailedWrite, 0},
                      OutOfRangeOffer{"ReadAfterFailedWriteNotLoaded", Offer::ReadAfterFailedWrite,
                                      1},
                      OutOfRangeOffer{"ReadAfterFailedWriteEscape", Offer::ReadAfterFailedWrite,
                                      -1},
                      OutOfRangeOffer{"NewestLoaded", Offer::NewestForMissingSettings, 0},
                      OutOfRangeOffer{"NewestNotLoaded", Offer::NewestForMissingSettings, 1},
                      OutOfRangeOffer{"NewestEscape", Offer::NewestForMissingSettings, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Nowhere to keep them: the changes stay in the window, and the ESC's settings wait.
TEST_F(WayBack, ChangesThatCannotBeKeptAreNotReplaced) {
  connect();
  state.block.set(params::field::becVoltage, std::uint16_t{6000});
  transport.unplug(kAdapterPath);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "not-a-folder") << "x";
  state.backupFolder = folder / "not-a-folder" / "backups";

  sim::SimulatedInterface orca = sim::adapterInterface(kAdapterPath);
  sim::setEscType(orca.adapter, (std::uint32_t{100} << 12) | 60);
  std::fill(orca.adapter.eeprom.begin(), orca.adapter.eeprom.end(), 0xFF);
  window.answers = {0};  // load defaults
  bool defaultsRun = false;
  window.loadDefaults = [&defaultsRun] {
    defaultsRun = true;
    return true;
  };
  forgetHistory();
  transport.plug(std::move(orca));

  EXPECT_FALSE(defaultsRun);
  EXPECT_EQ(state.block.get(params::field::becVoltage), 6000);
  EXPECT_TRUE(state.settingsMissing);
  ASSERT_FALSE(window.messages().empty());
  EXPECT_TRUE(window.messages().back().text.starts_with(
      u"The window's values could not be saved to a file, so the window keeps them and nothing "
      u"was replaced."));
}

}  // namespace
}  // namespace trimwerk::link
