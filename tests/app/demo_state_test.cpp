#include <QFile>
#include <QTemporaryDir>

#include "program_fixture.h"

namespace trimwerk::testing {
namespace {

class DemoStateFile : public ProgramFixture {
 protected:
  QTemporaryDir dir;
  QString statePath = dir.filePath("esc.json");

  app::ProgramOptions options(const char* preset) {
    app::ProgramOptions o;
    o.demoPreset = QString::fromLatin1(preset);
    o.demoState = statePath;
    return o;
  }
  QByteArray stateText() {
    QFile file(statePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(DemoStateFile, RemembersTheStoredSettingsBetweenRuns) {
  ASSERT_TRUE(startProgram(options("talon")));
  EXPECT_TRUE(stateText().isEmpty()) << "nothing is written before a store";
  typeInto(1006, "6500");
  QTest::mouseClick(window().control(1034), Qt::LeftButton);
  const QByteArray saved = stateText();
  // 6500 mV is 0x1964: bytes 16..17 of the block, hex characters 32..35 of eeprom.
  EXPECT_TRUE(saved.contains("\"eeprom\": \"50000004")) << saved.toStdString();
  EXPECT_EQ(saved.mid(saved.indexOf("\"eeprom\": \"") + 11 + 32, 4), "6419");
  program.reset();

  ASSERT_TRUE(startProgram(options("orca")));  // the file wins over the preset
  EXPECT_EQ(window().windowTitle(), "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_EQ(textOf(1006), "6500mV");
}

TEST_F(DemoStateFile, IsSavedBeforeTheSuccessMessageAppears) {
  ASSERT_TRUE(startProgram(options("talon")));
  QByteArray whenConfirmed = "<no box>";
  program->window().setMessagePresenter(
      [&](QWidget*, const std::u16string&, const std::u16string&, link::MessageIcon) {
        whenConfirmed = stateText();  // what a user who ends the program now would keep
      });
  typeInto(1006, "6500");
  QTest::mouseClick(window().control(1034), Qt::LeftButton);
  EXPECT_TRUE(whenConfirmed.contains("\"eeprom\": \"50000004")) << whenConfirmed.toStdString();
}

TEST_F(DemoStateFile, AFailedSaveIsShownInABoxAfterTheSuccessMessage) {
  QTemporaryDir other;
  statePath = other.filePath("esc.json");
  ASSERT_TRUE(startProgram(options("talon")));
  ASSERT_TRUE(other.remove());  // the folder goes: nothing can be saved there any more
  boxes.clear();
  QTest::mouseClick(window().control(1034), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            u"The configuration parameters has been transfered to the ESC successfully");
  EXPECT_EQ(boxes[1].caption, u"Application error");
  EXPECT_EQ(boxes[1].icon, link::MessageIcon::Error);
  const std::u16string expectedStart =
      u"The settings are stored in the ESC, but the demonstration state file could not be "
      u"saved:\r\ncannot save the demonstration state to " +
      statePath.toStdU16String() + u": cannot create a file in ";
  EXPECT_TRUE(boxes[1].text.starts_with(expectedStart))
      << QString::fromStdU16String(boxes[1].text).toStdString();
  EXPECT_TRUE(state().session.isOpen()) << "the ESC holds the settings; the link goes on";
}

TEST_F(DemoStateFile, ABrokenFileIsRefusedAndLeftAlone) {
  {
    QFile file(statePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"productId\": 1, \"escStatus\": 70000");
  }
  const QByteArray before = stateText();
  auto created = app::Program::create(options("talon"));
  const auto* error = std::get_if<std::string>(&created);
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->find(statePath.toStdString()), std::string::npos) << *error;
  EXPECT_EQ(stateText(), before);
}

}  // namespace
}  // namespace trimwerk::testing
