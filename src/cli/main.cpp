#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "cli/process_console.h"
#include "rig/process_setup.h"

int main(int argc, char* argv[]) {
  // Before anything is written, and after the last message (also the internal error's).
  const trimwerk::cli::Utf8Console console;
  // No exception may leave main: it would abort without a word, perhaps after a write.
  try {
    trimwerk::rig::ignoreBrokenPipes();
    trimwerk::cli::CliEnvironment environment;
    environment.stderrIsTerminal = trimwerk::cli::standardErrorIsTerminal();
    return trimwerk::cli::runCli(trimwerk::cli::programArguments(argc, argv), std::cout,
                                 std::cerr, environment);
  } catch (const std::exception& error) {
    return trimwerk::cli::reportInternalError(error.what());
  } catch (...) {
    return trimwerk::cli::reportInternalError("unknown exception");
  }
}
