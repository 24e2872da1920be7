// File and device paths in the --json documents. A path on Linux is bytes, not necessarily UTF-8
// (an old Latin-1 file name), while JSON text must be UTF-8: the member holds the path with each
// malformed piece replaced by U+FFFD, and only then a member beside it, named with "Bytes" added,
// holds the exact bytes in escaped form (see settings::escapedBytes).
#pragma once

#include <string>
#include <string_view>

#include "cli/command_run.h"

namespace trimwerk::cli {

// Sets `object[key]` to `path` as valid UTF-8, and `object[key + "Bytes"]` to its escaped bytes
// when the path is not UTF-8.
void putPath(Json& object, const std::string& key, std::string_view path);

// {"kind": kind, "path": ...} with "pathBytes" where needed.
Json sourceJson(const char* kind, std::string_view path);

}  // namespace trimwerk::cli
