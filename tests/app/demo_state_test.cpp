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
