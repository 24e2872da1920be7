// A JSON parser's message as a one-line reason for the user, for every reader of JSON files.
#pragma once

#include <string>

namespace trimwerk::settings {

// The parser's message without its "[json.exception...] " tag, on one line of printable ASCII
// (it may quote bytes of the file), cut after 160 characters.
std::string jsonParserMessage(const char* what);

}  // namespace trimwerk::settings
