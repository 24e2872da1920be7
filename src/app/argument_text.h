// Command-line arguments as Qt text without losing a byte. File names on Linux are bytes: an
// older file system may hold Latin-1 names that are no UTF-8. Valid UTF-8 becomes its characters;
// each byte of anything else becomes the lone surrogate U+DC00 + byte (U+DC80..U+DCFF), which no
// UTF-8 text can give, so that argumentBytes() restores the very bytes the user typed.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace trimwerk::app {

QString argumentText(std::string_view bytes);

// The bytes an argumentText() came from (other text as UTF-8).
std::string argumentBytes(const QString& text);

// argv as argumentText()s, program name first.
QStringList argumentsFromCommandLine(int argc, const char* const* argv);

}  // namespace trimwerk::app
