#include <unistd.h>

#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "rig/process_setup.h"

int main(int argc, char* argv[]) {
  // No exception may leave main: it would abort without a word, perhaps after a write.
  try {
    trimwerk::rig::ignoreBrokenPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    trimwerk::cli::CliEnvironment environment;
    environment.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
    return trimwerk::cli::runCli(arguments, std::cout, std::cerr, environment);
  } catch (const std::exception& error) {
    return trimwerk::cli::reportInternalError(error.what());
  } catch (...) {
    return trimwerk::cli::reportInternalError("unknown exception");
  }
}
