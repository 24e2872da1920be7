// Our texts (UTF-16, as the string table holds them) as Qt's.
#pragma once

#include <QString>

#include <string>

namespace trimwerk::ui::qt {

inline QString qtText(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

}  // namespace trimwerk::ui::qt
