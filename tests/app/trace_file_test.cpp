/*
 * Tests that opening the trace file empties and writes a regular file, and refuses a FIFO, a
 * folder, and the demo state file under any name. They also check that a program whose trace stops
 * growing shows one error box and still finishes its stores, and that a write to a closed pipe
 * fails with EPIPE instead of ending the process. TraceFile::open returns either the open file or
 * the refusal text, and the fixture's refusal helper turns that into a string that is empty only
 * on success.
 */
#include "app/trace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "app/process_setup.h"
#include "program_fixture.h"

namespace trimwerk::testing {
namespace {

class TraceFileTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, removed together with the fixture, so names like
  // "trace.txt" never collide between tests.
  QTemporaryDir dir;
  std::string path(const char* name) { return dir.filePath(name).toStdString(); }
  // Gives the refusal text, or an empty string when the open succeeded, so a test that only needs
  // "refused" compares against "".
  static std::string refusal(std::variant<std::unique_ptr<app::TraceFile>, std::string> opened) {
    const auto* error = std::get_if<std::string>(&opened);
    return error ? *error : std::string();
  }
  // An unreadable or absent file reads as "<missing>", which no expected content equals, so a
  // missing file is never taken for an empty one.
  static std::string contents(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
  }
};

TEST_F(TraceFileTest, ARegularFileIsEmptiedAndWritten) {
  const std::string file = path("trace.txt");
  {
    QFile old(QString::fromStdString(file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old text is longer than the new line, so if open appended or left the file unshortened,
    // its tail would still follow the new line.
    old.write("an older trace, longer than the new one\n");
  }
  auto opened = app::TraceFile::open(file, std::nullopt);
  auto* trace = std::get_if<std::unique_ptr<app::TraceFile>>(&opened);
  // The refusal is only computed when the open failed, so moving the variant out here cannot spoil
  // the pointer used below.
  ASSERT_NE(trace, nullptr) << refusal(std::move(opened));
  EXPECT_TRUE((*trace)->write("7 OUT 01 08\n"));
  EXPECT_EQ(contents(file), "7 OUT 01 08\n");
}

// A plain open of a FIFO for writing blocks until a reader appears, so this test would hang rather
// than fail if open waited.
TEST_F(TraceFileTest, AFifoIsRefusedWithoutWaitingForAReader) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(refusal(app::TraceFile::open(fifo, std::nullopt)),
            "cannot write the trace file " + fifo + ": not a regular file or a terminal");

  // With a reader at the other end it opens, and is refused all the same.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reader opens non-blocking, so it does not itself wait for a writer; with it in place a
  // write-open of the FIFO would succeed, and the refusal must come from the file's kind.
  ASSERT_GE(reader, 0);
  EXPECT_EQ(refusal(app::TraceFile::open(fifo, std::nullopt)),
            "cannot write the trace file " + fifo + ": not a regular file or a terminal");
  ::close(reader);
}

TEST_F(TraceFileTest, AFolderIsRefused) {
  EXPECT_NE(refusal(app::TraceFile::open(dir.path().toStdString(), std::nullopt)), "");
}

TEST_F(TraceFileTest, TheDemoStateFileIsRefusedUnderEveryName) {
  const std::string state = path("esc.json");
  {
    QFile file(QString::fromStdString(state));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}\n");
  }
  // The four names below reach the same file: its own path, a path with "." and ".." steps, a hard
  // link and a symbolic link.
  ASSERT_EQ(::link(state.c_str(), path("hard-link.json").c_str()), 0);
  ASSERT_EQ(::symlink(state.c_str(), path("soft-link.json").c_str()), 0);
  for (const std::string& trace : {state, dir.path().toStdString() + "/./sub/../esc.json",
                                   path("hard-link.json"), path("soft-link.json")}) {
    // Every refusal must name the --demo-state option, so the user learns which other argument
    // clashes.
    EXPECT_NE(refusal(app::TraceFile::open(trace, state)).find("--demo-state"), std::string::npos)
        << trace;
  }
  EXPECT_EQ(contents(state), "{}\n") << "the state is untouched";
  // A state file that does not exist yet is protected by its path.
  EXPECT_NE(refusal(app::TraceFile::open(path("new.json"), path("./new.json"))), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("new.json"))));
}

TEST(ProgramTrace, NamingTheDemoStateFileIsRefusedBeforeTheStateIsTouched) {
  QTemporaryDir dir;
  const QString state = dir.filePath("esc.json");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.demoState = state;
  options.traceFile = state;
  {
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  auto created = app::Program::create(options);
  // Program::create fails with a message before it opens anything, so the state file still holds
  // the bytes written above.
  ASSERT_TRUE(std::holds_alternative<std::string>(created));
  QFile file(state);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "kept");
}

class ProgramTraceRun : public ProgramFixture {};

TEST_F(ProgramTraceRun, ATraceThatCannotBeWrittenStopsAndIsToldOnce) {
  QTemporaryDir dir;
  const QString tracePath = dir.filePath("trace.txt");
  app::ProgramOptions options;
  options.demoPreset = "talon";
  options.traceFile = tracePath;
  ASSERT_TRUE(startProgram(options));
  // A first store keeps the ESC's settings in a backup; the stores under the limit below then
  // find that backup holding the same bytes and write no file of their own.
  QTest::mouseClick(window().control(1034), Qt::LeftButton);
  // The trace's size after the first store becomes the file size limit below, so every later line
  // would make the file grow past it.
  const qint64 connected = QFileInfo(tracePath).size();
  ASSERT_GT(connected, 0);
  boxes.clear();
  {
    // The disk is full from here on: no file of this process grows.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with EFBIG ("File too large") instead
    // of killing the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(connected);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    QTest::mouseClick(window().control(1034), Qt::LeftButton);  // a store: many lines
    QTest::mouseClick(window().control(1034), Qt::LeftButton);  // and another
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  QCoreApplication::processEvents();  // the box comes once the exchange is over
  std::vector<std::u16string> traceBoxes;
  for (const auto& box : boxes)
    if (box.caption == u"Application error")
      traceBoxes.push_back(box.text);
  // Both stores write many trace lines that all fail, yet the user is told only once.
  ASSERT_EQ(traceBoxes.size(), 1u);
  EXPECT_EQ(traceBoxes[0], u"The trace file " + tracePath.toStdU16String() +
                               u" cannot be written (File too large). The trace stops here; the "
                               u"program goes on.");
  // Both stores went through all the same.
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const RecordedBox& box) {
                            return box.text ==
                                   u"The configuration parameters has been transfered "
                                   u"to the ESC successfully";
                          }),
            2);
  // Not one byte reached the trace after the limit was set.
  EXPECT_EQ(QFileInfo(tracePath).size(), connected);
}

TEST(ProcessSetupDeathTest, AClosedPipeIsAFailedWriteNotTheEnd) {
  // The body runs in a child process; _Exit ends it without destructors, and the child exits 0
  // only when the write failed with EPIPE, whereas an unhandled SIGPIPE would kill it and fail
  // ExitedWithCode(0).
  EXPECT_EXIT(
      {
        trimwerk::app::ignoreBrokenPipes();
        int ends[2];
        if (::pipe(ends) != 0)
          std::_Exit(2);
        ::close(ends[0]);
        const ssize_t written = ::write(ends[1], "x", 1);
        std::_Exit(written < 0 && errno == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace trimwerk::testing
