// The whole program against the demonstration faults and the erased ESC: the user always gets the
// ESC back to valid settings, never sees success for settings it does not hold, and never loses
// what was typed.
#include <QTest>
#include <chrono>
#include <filesystem>

#include "link/message_text.h"
#include "params/checksum.h"
#include "program_fixture.h"
#include "settings/backup_folder.h"
#include "sim/demo_presets.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::testing {
namespace {

constexpr std::u16string_view kSuccess =
    u"The configuration parameters has been transfered to the ESC successfully";

class SafeStoreRun : public ProgramFixture {
 protected:
  bool startWithFault(const char* preset, const char* fault) {
    app::ProgramOptions options;
    options.demoPreset = QString::fromLatin1(preset);
    options.demoFaults << QString::fromLatin1(fault);
    return startProgram(options);
  }
  void store() { QTest::mouseClick(clientArea().control(1034), Qt::LeftButton); }
  bool sawSuccess() const {
    for (const RecordedBox& box : boxes) {
      if (box.text == kSuccess)
        return true;
    }
    return false;
  }
  std::size_t backupCount() const {
    std::size_t count = 0;
    if (std::filesystem::exists(backupFolder)) {
      for (const auto& entry : std::filesystem::directory_iterator(backupFolder)) {
        (void)entry;
        ++count;
      }
    }
    return count;
  }
  std::uint16_t escWord(std::size_t offset) {
    const auto& eeprom = esc().eeprom;
    return static_cast<std::uint16_t>(eeprom.at(offset) | (eeprom.at(offset + 1) << 8));
  }
};

TEST_F(SafeStoreRun, AnErasedEscGetsDefaultsAndThenStores) {
  answers = {0};  // "Load defaults"
  app::ProgramOptions options;
  options.demoPreset = QStringLiteral("erased");
  ASSERT_TRUE(startProgram(options, res::Language::English, [](app::Program& p) {
    p.clientArea().setDefaultsDialogRunner([](QWidget*) { return 2; });  // Sports plane
  }));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.starts_with(u"The ESC holds no valid settings"));
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_TRUE(enabled(1034));
  EXPECT_EQ(textOf(1006), "5600mV") << "the TALON's sports-plane defaults";

  store();
  EXPECT_TRUE(sawSuccess());
  EXPECT_EQ(escWord(0), 80) << "the ESC holds a block again";
  EXPECT_EQ(escWord(16), 5600);
  // The ESC held nothing to back up: the status bar names no empty backup.
  const QString status = program->frame().messageText();
  EXPECT_TRUE(status.startsWith("Stored at ")) << status.toStdString();
  EXPECT_TRUE(status.endsWith("; the ESC held no settings to back up")) << status.toStdString();
}

TEST_F(SafeStoreRun, AnErasedEscLeftAloneCannotBeStored) {
  ASSERT_TRUE(startDemo("erased"));  // the question is closed: not now
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_FALSE(enabled(1034));
  EXPECT_TRUE(enabled(1009)) << "defaults can still be loaded";
  EXPECT_FALSE(enabled(1006));
  EXPECT_EQ(textOf(1006), "") << "no value the ESC does not hold";
}

TEST_F(SafeStoreRun, ACorruptWriteIsNamedAndTheValuesStay) {
  ASSERT_TRUE(startWithFault("talon", "corrupt-write"));
  typeInto(1006, "7000");
  store();
  EXPECT_FALSE(sawSuccess());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"Pole count: written 14, read back 15"), std::u16string::npos)
      << std::string(boxes[0].text.begin(), boxes[0].text.end());
  EXPECT_EQ(textOf(1006), "7000mV");
  EXPECT_EQ(backupCount(), 1u);

  store();  // the fault struck once
  EXPECT_TRUE(sawSuccess());
  EXPECT_EQ(escWord(16), 7000);
  EXPECT_EQ(escWord(72), 14);
}

TEST_F(SafeStoreRun, AnAdapterLostAfterTheEraseComesBackWithTheTypedValues) {
  ASSERT_TRUE(startWithFault("talon", "unplug-after-erase"));
  typeInto(1006, "7000");
  store();
  EXPECT_FALSE(sawSuccess());
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");
  EXPECT_EQ(textOf(1006), "7000mV");

  boxes.clear();
  QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);  // plug it in again
  // The page is erased; the typed values can be stored, or the backup from before the write
  // taken instead. The question is closed: the typed values stay.
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.starts_with(u"The ESC holds no valid settings"));
  EXPECT_TRUE(enabled(1034));
  EXPECT_EQ(textOf(1006), "7000mV");

  store();
  EXPECT_TRUE(sawSuccess());
  EXPECT_EQ(escWord(16), 7000);
}

TEST_F(SafeStoreRun, NoReplyToTheDataKeepsTheTypedValues) {
  ASSERT_TRUE(startWithFault("talon-ext", "no-reply-to-data"));
  typeInto(1006, "7000");
  store();
  EXPECT_FALSE(sawSuccess());
  EXPECT_EQ(textOf(1006), "7000mV");
  EXPECT_EQ(state().block.get(params::field::becVoltage), 7000);
  EXPECT_TRUE(hasUnstoredChanges(state()));
  EXPECT_EQ(backupCount(), 1u) << "the backup came before the first command";
}

// 2026-12-12 20:30:15 UTC
const std::chrono::system_clock::time_point kStoreTime{std::chrono::seconds{1797107415}};

class FailedStoreRun : public SafeStoreRun, public ::testing::WithParamInterface<const char*> {
 protected:
  // A backup of the demonstration TALON 160 at 6400 mV that a clock two hours ahead dated later
  // than the store to come.
  void saveBackupDatedAhead() {
    const std::optional<sim::SimulatedAdapter> talon = sim::demoPreset("talon");
    ASSERT_TRUE(talon.has_value());
    settings::SettingsFile file;
    file.programName = "Trimwerk";
    file.programVersion = "1.1.0";
    file.esc.escTypeCode = (std::uint32_t{200} << 12) | 160;
    std::copy_n(talon->eeprom.begin(), 80, file.block.bytes().begin());
    file.block.set(params::field::becVoltage, std::uint16_t{6400});
    storeChecksum(file.block);
    ASSERT_TRUE(
        settings::saveBackup(backupFolder, file, kStoreTime + std::chrono::hours(2)).created);
  }
};

// The failed store names the backup made just before it and offers exactly that file, with its
// date and how it differs from the window; taken, it is what the next store writes.
TEST_P(FailedStoreRun, OffersExactlyTheBackupMadeBeforeIt) {
  saveBackupDatedAhead();
  answers = {1};  // the backup from before the failed write
  app::ProgramOptions options;
  options.demoPreset = QStringLiteral("talon");
  options.demoFaults << QString::fromLatin1(GetParam());
  ASSERT_TRUE(startProgram(options, res::Language::English,
                           [](app::Program& p) { p.state().clock = [] { return kStoreTime; }; }));
  typeInto(1006, "7000");
  store();
  EXPECT_FALSE(sawSuccess());
  const std::filesystem::path named = backupFolder / "TALON-160-20261212-203015.json";
  if (!state().session.isOpen()) {
    // The write failed and took the adapter: the backup is named now, offered once it is back.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(boxes.back().text,
              u"Your values are still in the window: store them again. The ESC's settings from "
              u"before the write are in " +
                  link::utf16FromUtf8(named.string()) + u".");
    QTest::keyClick(&clientArea(), Qt::Key_U, Qt::ControlModifier);  // plugged in again
  }
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].answers,
            (std::vector<std::u16string>{u"Keep my changes",
                                         u"Restore the backup from before the failed write"}));
  const std::u16string& text = questions[0].text;
  EXPECT_NE(text.find(u"in the backup " + link::utf16FromUtf8(named.string()) +
                      u", saved 2026-12-12 20:30:15 UTC."),
            std::u16string::npos)
      << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u"BEC voltage: window 7000mV, backup 5600mV"), std::u16string::npos);
  EXPECT_EQ(textOf(1006), "5600mV") << "the backup's values, not yet written";

  store();
  EXPECT_TRUE(sawSuccess());
  EXPECT_EQ(escWord(16), 5600) << "the named backup, not the one dated ahead";
  bool typedValuesKept = false;
  for (const auto& entry : std::filesystem::directory_iterator(backupFolder)) {
    if (entry.path().filename().string().ends_with("-unsaved.json"))
      typedValuesKept =
          settings::readSettingsFile(entry.path()).file->block.get(params::field::becVoltage) ==
          7000;
  }
  EXPECT_TRUE(typedValuesKept);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedStoreRun,
                         ::testing::Values("corrupt-write", "unplug-after-erase"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace trimwerk::testing
