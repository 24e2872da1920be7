// The words for a system error, the same on every platform. The C libraries word and number their
// errno values differently (ETIMEDOUT is 110 on Linux and 138 with mingw-w64, whose library has
// no words for ELOOP at all), so the values every layer meets are worded here, by their names.
#pragma once

#include <string>

namespace trimwerk::settings {

// The words for the errno value `error` ("No space left on device"), as Linux words them; a
// value not in our table gets the C library's words.
std::string errorText(int error);

}  // namespace trimwerk::settings
