#include <unistd.h>

#include <iostream>

#include "cli/cli.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  trimwerk::cli::CliEnvironment environment;
  environment.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
  return trimwerk::cli::runCli(arguments, std::cout, std::cerr, environment);
}
