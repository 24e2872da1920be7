#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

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
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);
  const QByteArray saved = stateText();
  // 6500 mV is 0x1964: bytes 16..17 of the block, hex characters 32..35 of eeprom.
  EXPECT_TRUE(saved.contains("\"eeprom\": \"50000004")) << saved.toStdString();
  EXPECT_EQ(saved.mid(saved.indexOf("\"eeprom\": \"") + 11 + 32, 4), "6419");
  program.reset();

  ASSERT_TRUE(startProgram(options("orca")));  // the file wins over the preset
  EXPECT_EQ(clientArea().windowTitle(), "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_EQ(textOf(1006), "6500mV");
}

TEST_F(DemoStateFile, IsSavedBeforeTheSuccessMessageAppears) {
  ASSERT_TRUE(startProgram(options("talon")));
  QByteArray whenConfirmed = "<no box>";
  program->clientArea().setMessagePresenter(
      [&](QWidget*, const std::u16string&, const std::u16string&, link::MessageIcon) {
        whenConfirmed = stateText();  // what a user who ends the program now would keep
      });
  typeInto(1006, "6500");
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);
  EXPECT_TRUE(whenConfirmed.contains("\"eeprom\": \"50000004")) << whenConfirmed.toStdString();
}

// The simulated ESC is the state file: a write it could not keep has failed, and says so instead
// of the success message; the typed values stay to be stored again.
TEST_F(DemoStateFile, AFailedSaveIsAFailedWriteNotASuccess) {
  QTemporaryDir other;
  statePath = other.filePath("esc.json");
  ASSERT_TRUE(startProgram(options("talon")));
  ASSERT_TRUE(other.remove());  // the folder goes: nothing can be saved there any more
  typeInto(1006, "6500");
  boxes.clear();
  QTest::mouseClick(clientArea().control(1034), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Application error");
  EXPECT_EQ(boxes[0].icon, link::MessageIcon::Error);
  const std::u16string expectedStart =
      u"The settings were not kept: the demonstration state file could not be saved, so the "
      u"simulated ESC does not hold them for the next start:\r\ncannot save the demonstration "
      u"state to " +
      statePath.toStdU16String() + u": cannot create a file in ";
  EXPECT_TRUE(boxes[0].text.starts_with(expectedStart))
      << QString::fromStdU16String(boxes[0].text).toStdString();
  EXPECT_EQ(textOf(1006), "6500mV");
  EXPECT_TRUE(link::hasUnstoredChanges(state())) << "the change is not taken as stored";
  EXPECT_TRUE(state().session.isOpen()) << "the adapter is there; the link goes on";
}

// A folder the user may not write to would keep none of the run's stores: refused at start with
// the words trimwerk-cli uses (tests/cli). Root may write anywhere, so a child gives root up.
TEST_F(DemoStateFile, AReadOnlyFolderIsRefusedAtStart) {
  const std::filesystem::path readOnly = std::filesystem::path(dir.path().toStdString()) / "ro";
  std::filesystem::create_directory(readOnly);
  const auto readable = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
  std::filesystem::permissions(dir.path().toStdString(),
                               readable | std::filesystem::perms::owner_write);
  std::filesystem::permissions(readOnly, readable);
  const std::string state = (readOnly / "esc.json").string();
  statePath = QString::fromStdString(state);
  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
          std::_Exit(2);
        auto created = app::Program::create(options("talon"));
        const auto* error = std::get_if<std::string>(&created);
        const std::string expected = state + ": the folder " + readOnly.string() +
                                     " cannot be written to: Permission denied";
        if (!error || *error != expected) {
          std::fprintf(stderr, "got: %s\n", error ? error->c_str() : "no refusal");
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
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
