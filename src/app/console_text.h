// What the program writes to its standard output and standard error: plain bytes through C's
// streams. (The C++ standard streams set up every locale facet of the C++ library when the
// program starts, which kept about half a megabyte of that library's code in memory for a few
// lines of text.)
#pragma once

#include <string_view>

namespace trimwerk::app {

// `text` as it is, then flushed; a failed write (a closed pipe) is ignored.
void writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);

}  // namespace trimwerk::app
