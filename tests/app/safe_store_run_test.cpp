// The whole program against the demonstration faults and the erased ESC: the user always gets the
// ESC back to valid settings, never sees success for settings it does not hold, and never loses
// what was typed.
#include <QTest>
#include <filesystem>

#include "program_fixture.h"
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
  void store() { QTest::mouseClick(window().control(1034), Qt::LeftButton); }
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
    p.window().setDefaultsDialogRunner([](QWidget*) { return 2; });  // Sports plane
  }));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.starts_with(u"The ESC holds no valid settings"));
  EXPECT_EQ(window().windowTitle(), "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_TRUE(enabled(1034));
  EXPECT_EQ(textOf(1006), "5600mV") << "the TALON's sports-plane defaults";

  store();
  EXPECT_TRUE(sawSuccess());
  EXPECT_EQ(escWord(0), 80) << "the ESC holds a block again";
  EXPECT_EQ(escWord(16), 5600);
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
  EXPECT_EQ(window().windowTitle(), "Trimwerk (Version 01.01.00): Nicht verbunden");
  EXPECT_EQ(textOf(1006), "7000mV");

  boxes.clear();
  QTest::keyClick(&window(), Qt::Key_U, Qt::ControlModifier);  // plug it in again
  EXPECT_TRUE(questions.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.starts_with(u"The ESC holds no valid settings"));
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

}  // namespace
}  // namespace trimwerk::testing
