/*
 * Tests that command-line arguments become QString text and come back as the same bytes: valid
 * UTF-8 is read as ordinary text, other bytes are kept as escapes, and every sample byte string
 * survives the round trip. The last test runs the whole program with file names that are not
 * UTF-8, given to --demo-state and --trace. It checks that the state file is read under the name
 * given and that the trace is written under that name.
 */
#include "app/argument_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>

#include "app/command_line.h"
#include "program_fixture.h"
#include "sim/demo_presets.h"
#include "sim/demo_state_json.h"

namespace trimwerk::testing {
namespace {

TEST(ArgumentText, EveryByteStringComesBackAsItWas) {
  for (const std::string& bytes : {
           std::string("esc.json"),
           std::string("zust\xE4nde.json"),      // Latin-1
           std::string("zust\xC3\xA4nde.json"),  // UTF-8
           std::string("\xF0\x9F\x98\x80"),      // beyond the 16-bit plane
           std::string("\xC0\xAF"),              // an overlong '/'
           std::string("\xED\xA0\x80"),          // a surrogate in UTF-8 form
           std::string("\xE2\x82"),              // cut short
           std::string("\xFF\xFE\x80"),
       }) {
    // The round trip is the rule here: it must hold for invalid, overlong, surrogate and truncated
    // sequences as well as for valid text.
    EXPECT_EQ(app::argumentBytes(app::argumentText(bytes)), bytes);
  }
}

TEST(ArgumentText, Utf8IsReadAsTextAndOtherBytesAsEscapes) {
  EXPECT_EQ(app::argumentText("zust\xC3\xA4nde"), QString::fromUtf8("zust\xC3\xA4nde"));
  // The stray byte 0xE4 is expected back as the lone code unit 0xDCE4, which valid UTF-8 text
  // never yields.
  EXPECT_EQ(app::argumentText("zust\xE4nde").toStdU16String(), u"zust\xDCE4nde");
  // A four-byte sequence beyond the 16-bit plane comes back as one code point, which is a
  // surrogate pair in the QString.
  EXPECT_EQ(app::argumentText("\xF0\x9F\x98\x80").toStdU16String(), u"\U0001F600");
}

TEST(ArgumentText, FileNamesThatAreNoUtf8WorkForEveryOption) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  // Both names are built from raw bytes, so they reach the filesystem exactly as written here.
  const std::string stateFile = folder + "/zust\xE4nde.json";
  const std::string traceFile = folder + "/verkehr-\xFC.txt";
  {
    std::ofstream out(stateFile, std::ios::binary);
    // The state written is the talon preset's, which differs from the --demo preset given below,
    // so the title shows which of the two was loaded.
    out << sim::demoStateToJson(*sim::demoPresetInterface("talon"));
  }
  const char* argv[] = {"trimwerk",        "--demo",  "orca",           "--demo-state",
                        stateFile.c_str(), "--trace", traceFile.c_str()};
  const app::CommandLineResult parsed =
      app::parseCommandLine(app::argumentsFromCommandLine(7, argv),
                            res::StringTable(res::Language::English));
  const auto* options = std::get_if<app::ProgramOptions>(&parsed);
  ASSERT_NE(options, nullptr);

  auto created = app::Program::create(
      *options,
      app::ProgramEnvironment{res::Language::English, [](std::chrono::milliseconds) {}, {}, {}});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Program>>(created))
      << std::get<std::string>(created);
  auto& program = *std::get<std::unique_ptr<app::Program>>(created);
  program.clientArea().setMessagePresenter(
      [](QWidget*, const std::u16string&, const std::u16string&, link::MessageIcon) {});
  program.start();
  // The state file's TALON, not the preset's ORCA.
  EXPECT_EQ(program.clientArea().windowTitle(),
            "Trimwerk (Version 01.01.00): Verbunden mit TALON 160");
  EXPECT_EQ(::access(traceFile.c_str(), F_OK), 0) << "the trace has the name given";
}

}  // namespace
}  // namespace trimwerk::testing
