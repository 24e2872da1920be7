// The built program on Windows, started as a console starts it: its exit codes, a name outside
// the ANSI code page on its command line, and standard output into a pipe whose reader has gone,
// which Windows reports as a failed write (there is no SIGPIPE): exit code 4 with its message.
// Always on a demonstration preset.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "documented_exit_codes.h"
#include "settings/utf8_path.h"

namespace {

// Reads `pipe` to its end.
std::string readAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

std::wstring programPath() {
  std::wstring path = trimwerk::settings::pathFromUtf8(TRIMWERK_CLI_BINARY).wstring();
  // Built under wine's Z: drive, named by its Linux path.
  if (!path.empty() && path[0] == L'/')
    path = L"Z:" + path;
  return path;
}

struct Finished {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;
  std::string err;  // UTF-8
};

// Runs the program with `arguments` (UTF-8); with `outputGone` its standard output is a pipe whose
// reading end is closed before the program starts.
Finished run(const std::vector<std::string>& arguments, bool outputGone = false) {
  std::wstring commandLine = L"\"" + programPath() + L"\"";
  for (const std::string& argument : arguments)
    commandLine += L" \"" + trimwerk::settings::pathFromUtf8(argument).wstring() + L"\"";

  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  Finished finished;
  if (!CreatePipe(&outRead, &outWrite, &inherited, 0) ||
      !CreatePipe(&errRead, &errWrite, &inherited, 0)) {
    ADD_FAILURE() << "no pipe: " << GetLastError();
    return finished;
  }
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  if (outputGone) {
    CloseHandle(outRead);
    outRead = nullptr;
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  const DWORD startError = GetLastError();
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (!started) {
    ADD_FAILURE() << "cannot start the program: " << startError;
  } else {
    std::thread output([&] {
      if (outRead != nullptr)
        finished.out = readAll(outRead);
    });
    finished.err = readAll(errRead);
    output.join();
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &finished.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (outRead != nullptr)
    CloseHandle(outRead);
  CloseHandle(errRead);
  return finished;
}

TEST(WindowsProcess, ExitCodesAreTheDocumentedOnes) {
  for (const trimwerk::cli::testing::DocumentedExit& c : trimwerk::cli::testing::kDocumentedExits) {
    const Finished finished = run(c.arguments);
    EXPECT_EQ(finished.exitCode, static_cast<DWORD>(c.exitCode)) << c.arguments.back() << "\n"
                                                                 << finished.err;
  }
}

// "show | more" after more has gone: the output did not arrive, so the run failed.
TEST(WindowsProcess, StandardOutputIntoAPipeWithoutReaderIsExitCodeFourWithItsMessage) {
  const Finished finished = run({"--demo", "talon", "--lang", "en", "show"}, true);
  EXPECT_EQ(finished.exitCode, 4u) << finished.err;
  EXPECT_NE(finished.err.find("Standard output could not be written; the output is incomplete."),
            std::string::npos)
      << finished.err;
}

// The command line arrives whole, also with letters the ANSI code page lacks, and the message
// names the file in UTF-8.
TEST(WindowsProcess, ANameOutsideTheAnsiCodePageArrivesWhole) {
  // C:\Jürgen-€水\nicht-da.json, which does not exist.
  const std::string name = "C:\\J\xC3\xBCrgen-\xE2\x82\xAC\xE6\xB0\xB4\\nicht-da.json";
  const Finished finished = run({"--demo", "talon", "--lang", "en", "show", name});
  EXPECT_EQ(finished.exitCode, 3u) << finished.err;
  EXPECT_NE(finished.err.find(name), std::string::npos) << finished.err;
}

}  // namespace
