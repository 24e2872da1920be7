#include "settings/utf8_path.h"

#include <type_traits>

#include "settings/utf_text.h"

namespace trimwerk::settings {

std::filesystem::path pathFromUtf8(std::string_view text) {
  using Native = std::filesystem::path::value_type;
  // A UTF-16 path cannot hold malformed UTF-8, and the conversion would throw on it.
  const std::string valid =
      std::is_same_v<Native, char> ? std::string(text) : utf8WithReplacement(text);
  return std::filesystem::path(std::u8string(valid.begin(), valid.end()));
}

std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace trimwerk::settings
