// The built program itself, as a shell runs it: standard streams, exit status, and Ctrl+C ending
// watch with exit code 0. Always on a demonstration preset.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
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

}  // namespace
