// A word as the platform's shell reads it back, for the commands the tool prints for the user to
// run. One file per platform (shell_word_posix.cpp, shell_word_windows.cpp).
#pragma once

#include <string>
#include <string_view>

namespace trimwerk::cli {

// `word` (bytes, as a file name holds them) as one shell word. POSIX shells: as it is when it holds
// only characters no shell treats specially; else in single quotes (a quote inside as '\''); and
// when it holds bytes that are no UTF-8 or control characters, in $'...' with those bytes as \xNN,
// so that the printed text is valid UTF-8 and a copy of it names exactly these bytes. Empty gives
// ''. Windows (cmd and PowerShell alike): as it is when it holds only letters, digits and the
// characters of a plain path (\ / : . - _ + , =); else in double quotes, which both read as one
// word (a Windows file name holds no double quote). Empty gives "".
std::string shellWord(std::string_view word);

}  // namespace trimwerk::cli
