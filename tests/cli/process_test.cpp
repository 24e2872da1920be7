// The built program itself, as a shell runs it: standard streams, exit status, Ctrl+C ending
// watch with exit code 0, and a signal from outside during a store. Always on a demonstration
// preset.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Starts the program with its standard output on a pipe and standard error thrown away.
Child start(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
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
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{"--demo", "talon", "info"}, 0},
      {{"--demo", "talon", "frobnicate"}, 1},
      {{"--demo", "no-esc", "info"}, 2},
      {{"--demo", "talon", "set", "gear-ratio=800"}, 3},
  };
  for (const auto& c : cases) {
    const Child child = start(c.arguments);
    ASSERT_GT(child.pid, 0);
    readUntil(child.out, "\x04", std::chrono::seconds(20));  // to the end of its output
    EXPECT_EQ(exitStatus(child.pid), c.exitCode) << c.arguments.back();
    close(child.out);
  }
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
