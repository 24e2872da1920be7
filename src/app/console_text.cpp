/*
 * Writes text unchanged to standard output or standard error through C's streams, flushing after
 * each write so it appears at once.
 */
#include "app/console_text.h"

#include <cstdio>

namespace trimwerk::app {
namespace {

void writeTo(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void writeStandardOutput(std::string_view text) {
  writeTo(stdout, text);
}

void writeStandardError(std::string_view text) {
  writeTo(stderr, text);
}

}  // namespace trimwerk::app
