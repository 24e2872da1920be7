// The built program itself, as a shell runs it: standard streams, exit status, Ctrl+C ending
// watch with exit code 0, standard output on a full device, two runs on one state file, a run
// killed in the middle of a write, and a signal from outside during a store. Always on a
// demonstration preset.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli_fixture.h"
#include "documented_exit_codes.h"

namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;  // the pipe from its standard output, or from its standard error
};

enum class Streams {
  OutputOnAPipe,            // standard output on the pipe, standard error thrown away
  OutputFullErrorOnPipe,    // standard output on /dev/full, standard error on the pipe
  OutputClosedErrorOnPipe,  // standard output on a pipe nobody reads any more (`| head -1` after
                            // its line), standard error on the pipe
};

// Starts the program with its streams as `streams` says.
Child start(const std::vector<std::string>& arguments, Streams streams = Streams::OutputOnAPipe) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // As a shell starts it: SIGPIPE as the system sets it, whatever this test program does.
    signal(SIGPIPE, SIG_DFL);
    if (streams == Streams::OutputOnAPipe) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
    } else if (streams == Streams::OutputFullErrorOnPipe) {
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      dup2(pipeEnds[1], STDERR_FILENO);
    } else {
      int closed[2];
      if (pipe(closed) != 0)
        _exit(127);
      close(closed[0]);
      dup2(closed[1], STDOUT_FILENO);
      dup2(pipeEnds[1], STDERR_FILENO);
    }
    close(pipeEnds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TRIMWERK_CLI_BINARY));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    execv(TRIMWERK_CLI_BINARY, argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  return Child{pid, pipeEnds[0]};
}

// Reads from `fd` until `text` has arrived or `timeout` has passed.
std::string readUntil(int fd, const std::string& text, std::chrono::milliseconds timeout) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd descriptor{fd, POLLIN, 0};
    if (poll(&descriptor, 1, 50) <= 0)
      continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0)
      break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

int exitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits until a line of the file at `path` holds `text`; false after `timeout`.
bool waitForLine(const std::filesystem::path& path, const std::string& text,
                 std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      if (line.find(text) != std::string::npos)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(Process, InterruptEndsWatchWithExitCodeZero) {
  const Child child = start({"--demo", "talon", "watch"});
  ASSERT_GT(child.pid, 0);
  const std::string out = readUntil(child.out, "\n", std::chrono::seconds(20));
  EXPECT_EQ(out, "Adapter present: demo:wavepuck (WAVEPUCK)\n");
  kill(child.pid, SIGINT);
  EXPECT_EQ(exitStatus(child.pid), 0);
  close(child.out);
}

TEST(Process, ExitStatusIsTheDocumentedCode) {
  for (const trimwerk::cli::testing::DocumentedExit& c : trimwerk::cli::testing::kDocumentedExits) {
    const Child child = start(c.arguments);
    ASSERT_GT(child.pid, 0);
    readUntil(child.out, "\x04", std::chrono::seconds(20));  // to the end of its output
    EXPECT_EQ(exitStatus(child.pid), c.exitCode) << c.arguments.back();
    close(child.out);
  }
}

// A shell's `trimwerk-cli show > /dev/full`, or `trimwerk-cli show | head -1` once head has gone:
// what was asked for did not arrive, so the run failed; it says so and ends with exit code 4, not
// silently by SIGPIPE.
TEST(Process, StandardOutputThatCannotBeWrittenIsAFailure) {
  const struct {
    const char* name;
    Streams streams;
  } cases[] = {
      {"/dev/full", Streams::OutputFullErrorOnPipe},
      {"a closed pipe", Streams::OutputClosedErrorOnPipe},
  };
  for (const auto& c : cases) {
    const Child child = start({"--demo", "talon", "show"}, c.streams);
    ASSERT_GT(child.pid, 0);
    const std::string err = readUntil(child.out, "\x04", std::chrono::seconds(20));
    EXPECT_EQ(exitStatus(child.pid), 4) << c.name;
    EXPECT_EQ(err, "Standard output could not be written; the output is incomplete.\n") << c.name;
    close(child.out);
  }
}

class ProcessOnStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/trimwerk-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string state() const { return (folder_ / "esc.json").string(); }
  std::vector<std::string> onState(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"--demo", "talon", "--demo-state", state(), "--backup-dir",
                                         (folder_ / "backups").string()});
    return arguments;
  }
  // Runs to the end; the exit status and standard output.
  std::pair<int, std::string> runToEnd(const std::vector<std::string>& arguments) const {
    const Child child = start(onState(arguments));
    const std::string out = readUntil(child.out, "\x04", std::chrono::seconds(20));
    close(child.out);
    return {exitStatus(child.pid), out};
  }
  // The value of `key` in the --json show of the state file; null when it cannot be had.
  nlohmann::json setting(const std::string& key) const {
    const auto [status, out] = runToEnd({"--json", "show"});
    const nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
    if (status != 0 || document.is_discarded())
      return nullptr;
    for (const nlohmann::json& row : document["settings"]) {
      if (row["key"] == key)
        return trimwerk::cli::testing::wordOrChoice(row);
    }
    return nullptr;
  }
  // The settings page as the state file holds it now, in hexadecimal; empty without a file.
  std::string statePage() const {
    std::ifstream in(state());
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.contains("eeprom"))
      return {};
    return document["eeprom"].get<std::string>();
  }

  std::filesystem::path folder_;
};

// Two runs on one state file at the same time: each either stores its change or says the file is
// busy (exit code 6); no change that was reported stored is lost.
TEST_F(ProcessOnStateFile, TwoRunsAtOnceLoseNoWrite) {
  const Child first = start(onState({"set", "bec-voltage=6000"}));
  const Child second = start(onState({"set", "gear-ratio=2"}));
  ASSERT_GT(first.pid, 0);
  ASSERT_GT(second.pid, 0);
  const int firstStatus = exitStatus(first.pid);
  const int secondStatus = exitStatus(second.pid);
  close(first.out);
  close(second.out);
  for (const int status : {firstStatus, secondStatus})
    EXPECT_TRUE(status == 0 || status == 6) << status;
  EXPECT_TRUE(firstStatus == 0 || secondStatus == 0) << "one of them had the file";
  if (firstStatus == 0) {
    EXPECT_EQ(setting("bec-voltage"), 6000);
  }
  if (secondStatus == 0) {
    EXPECT_EQ(setting("gear-ratio"), 200);
  }
}

// A power cut between the erase and the read-back, rehearsed: the run is killed once the state
// file holds the erased page, and the next start finds what a real ESC would hold and offers the
// way back, which restores the settings from before the write.
TEST_F(ProcessOnStateFile, ARunKilledMidWriteLeavesTheErasedPageForTheNextStart) {
  const Child writer = start(onState({"set", "bec-voltage=7000"}));
  ASSERT_GT(writer.pid, 0);
  const std::string erased(2 * 128, 'f');
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool sawErased = false;
  while (!sawErased && std::chrono::steady_clock::now() < end) {
    sawErased = statePage() == erased;
    if (!sawErased && waitpid(writer.pid, nullptr, WNOHANG) == writer.pid)
      break;  // ended without the erased page ever being in the file
    if (!sawErased)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(writer.pid, SIGKILL);
  waitpid(writer.pid, nullptr, 0);
  close(writer.out);
  ASSERT_TRUE(sawErased) << "the state file never held the erased page; it holds " << statePage();

  const auto [shownStatus, shown] = runToEnd({"--json", "show"});
  EXPECT_EQ(shownStatus, 2) << "the settings are missing: " << shown;
  const nlohmann::json document = nlohmann::json::parse(shown, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << shown;
  std::string messages;
  for (const nlohmann::json& message : document["messages"])
    messages += message["text"].get<std::string>() + "\n";
  EXPECT_NE(messages.find("The ESC holds no valid settings"), std::string::npos) << messages;
  EXPECT_NE(messages.find("'trimwerk-cli restore --latest' writes the newest backup back"),
            std::string::npos)
      << messages;

  EXPECT_EQ(runToEnd({"restore", "--latest"}).first, 0);
  EXPECT_EQ(setting("bec-voltage"), 5600) << "the preset's, from before the killed write";
}

// A folder of the test's own under the temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trimwerk-process-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  bool made() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

// Runs the program to its end; its exit status and standard output.
std::pair<int, std::string> runToEnd(const std::vector<std::string>& arguments) {
  const Child child = start(arguments);
  if (child.pid <= 0)
    return {-1, {}};
  std::string out = readUntil(child.out, "\x04", std::chrono::seconds(20));  // to its end
  close(child.out);
  return {exitStatus(child.pid), out};
}

// A file name that is no UTF-8 once ended the program with an abort after a successful write,
// with no output at all: the JSON library refused to print the name.
TEST(Process, AWriteWithJsonAndAPathThatIsNoUtf8EndsWithItsDocument) {
  TempFolder folder;
  ASSERT_TRUE(folder.made());
  const std::string latin1 = folder.file("caf\xe9.json");
  const std::vector<std::string> common = {"--demo",       "talon",
                                           "--demo-state", folder.file("state.json"),
                                           "--backup-dir", folder.file("backups")};
  auto with = [&common](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), common.begin(), common.end());
    return arguments;
  };
  ASSERT_EQ(runToEnd(with({"save", latin1})).first, 0);
  ASSERT_EQ(runToEnd(with({"set", "bec-voltage=7000"})).first, 0);

  const auto [status, out] = runToEnd(with({"--json", "write", latin1}));
  EXPECT_EQ(status, 0);
  const nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << out;
  EXPECT_EQ(document["outcome"], "stored");
  EXPECT_EQ(document["fileBytes"], folder.file("caf\\xe9.json"));
}

// A real signal from outside, sent once the trace shows the write's first command (SystemLock,
// 0x0b; the store has a dozen pauses of 20 ms to go): the process finishes the write and the
// read-back, prints its JSON document, and only then ends, exiting with 128 + the signal's number
// rather than being killed by it.
TEST(Process, ASignalDuringAStoreEndsTheRunAfterItsJson) {
  const struct {
    int signal;
    const char* name;
    const char* fault;
    const char* outcome;
  } cases[] = {
      {SIGTERM, "SIGTERM", "corrupt-write", "mismatch"},
      {SIGINT, "SIGINT", "unplug-after-erase", "write-failed"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("trimwerk-process-signal-" + std::to_string(getpid()) + "-" + c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path trace = folder / "trace.txt";
    const Child child =
        start({"--demo", "talon", "--backup-dir", (folder / "backups").string(), "--trace",
               trace.string(), "--json", "--demo-fault", c.fault, "set", "bec-voltage=7000"});
    ASSERT_GT(child.pid, 0);
    const bool storeBegun = waitForLine(trace, " OUT 01 0b ", std::chrono::seconds(20));
    kill(child.pid, c.signal);
    const std::string out = readUntil(child.out, "\x04", std::chrono::seconds(20));
    close(child.out);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(storeBegun) << c.name;
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.name;
    const nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << c.name << ": " << out;
    EXPECT_EQ(document["exitCode"], 128 + c.signal);
    EXPECT_EQ(document["signal"], c.name);
    EXPECT_EQ(document["outcome"], c.outcome);
    EXPECT_TRUE(document["backup"].is_string()) << document;
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
