// The program's localised texts: labels, captions, list items and messages, by their text id
// (text_id.h), in English and German. The language is chosen once, at start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "res/text_id.h"

namespace trimwerk::res {

enum class Language { English, German };

// German when the user interface language is German ("de", "de_DE.UTF-8", "de-AT", ...),
// English for every other name, including an empty one.
Language languageForLocaleName(std::string_view localeName);

// Buffer sizes, in UTF-16 units with the terminator, that texts are loaded into.
inline constexpr std::size_t kLabelBufferUnits = 128;
inline constexpr std::size_t kMessageBufferUnits = 2048;

class StringTable {
 public:
  explicit StringTable(Language language) : language_(language) {}

  Language language() const { return language_; }

  // The text of `id` in this table's language, cut to bufferUnits - 1 UTF-16 units as a
  // terminated buffer of that size would hold it. An id without a text gives an empty text.
  std::u16string load(TextId id, std::size_t bufferUnits = kMessageBufferUnits) const;

 private:
  Language language_;
};

// The text of `id` in `language`, uncut; empty when there is none.
std::u16string_view lookupString(Language language, TextId id);

}  // namespace trimwerk::res
