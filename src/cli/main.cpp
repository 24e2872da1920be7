#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/process_console.h"
#include "rig/command_line.h"
#include "rig/process_setup.h"

int main(int argc, char* argv[]) {
  // Before anything is written, and after the last message (also the internal error's).
  const trimwerk::cli::Utf8Console console;
  // No exception may leave main: it would abort without a word, perhaps after a write.
  try {
    trimwerk::rig::ignoreBrokenPipes();
    trimwerk::cli::CliEnvironment environment;
    environment.stderrIsTerminal = trimwerk::cli::standardErrorIsTerminal();
    std::vector<std::string> arguments = trimwerk::rig::commandLineUtf8(argc, argv);
    if (!arguments.empty())
      arguments.erase(arguments.begin());  // the program's name
    return trimwerk::cli::runCli(arguments, std::cout, std::cerr, environment);
  } catch (const std::exception& error) {
    return trimwerk::cli::reportInternalError(error.what());
  } catch (...) {
    return trimwerk::cli::reportInternalError("unknown exception");
  }
}
