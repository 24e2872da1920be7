// Every setting of the ESC's block as data: its stable key, its label, where it lives in the block,
// how it is typed and shown, and which families serve it with which range or choices. The window,
// settings files, comparisons and the command-line tool all read these rows; nothing else knows
// what a block word means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "res/text_id.h"

namespace trimwerk::settings {

// A text shown to the user: a string-table id when the text is translated, otherwise a literal
// that reads the same in every language (as the window's own "Slewrate Pos." does).
struct Text {
  res::TextId stringId{};
  std::u16string_view literal;
};

enum class ValueKind {
  Integer,  // a word typed and shown as an unsigned number with its unit
  Decimal,  // a word of tenths (capacity) or hundredths (gear ratio), typed with its unit mark
  Choice,   // option bits of `flags` that pick one of a few named choices
  OnOff,    // one option bit of `flags`
  Opaque,   // a word the program only carries; shown in hexadecimal
};

enum class Place {
  Word16,           // the u16 at `offset`
  Word32,           // the u32 at `offset`
  FlagBits,         // bits of `flags` (OnOff: the bits of `mask`; Choice: the row's codec)
  CutoffByBattery,  // the per-cell cut-off word that the battery bits choose
};

enum class DecimalForm { Capacity, GearRatio };

// The range of a number for one family, bounds inclusive, in the typed unit (mV, ms, Ah, ratio).
struct Limits {
  bool served = false;
  std::int32_t min = 0;
  std::int32_t max = 0;
};

struct FamilyLimits {
  Limits orca;
  Limits talon;
  Limits vestaZev;
};

struct Choice {
  std::string_view key;  // as files and scripts name it: "lipo", "governor-store"
  Text label;            // as the window's list shows it
};

// Reads and writes a choice as its index in the row's choices.
struct ChoiceCodec {
  int (*decode)(std::uint32_t flags);
  std::uint32_t (*encode)(std::uint32_t flags, int index);
};

struct Setting {
  std::string_view key;
  Text label;
  ValueKind kind = ValueKind::Integer;
  Place place = Place::Word16;
  std::size_t offset = 0;    // Word16, Word32
  std::uint32_t mask = 0;    // OnOff: the bit
  std::u16string_view unit;  // Integer: typed behind the number and shown behind it
  DecimalForm decimal = DecimalForm::Capacity;
  FamilyLimits limits;  // Integer, Decimal; Choice and OnOff use only `served`
  std::span<const Choice> choices;
  ChoiceCodec codec{};
  bool readOnly = false;           // never set by files or scripts (the window hides it, or opaque)
  bool needsExtendedForm = false;  // lives in bytes 76..87, which only the 92-byte form holds
  bool evenOnly = false;           // only even values in the range
  bool maxIsTwiceSize = false;     // the upper bound is twice the ESC's size number
  bool setsCapacityTimesTen = false;  // ORCA's I part is kept ten times over in capacityLimit
  // The key of the row whose value picks this row's word and range ("battery-type" for the
  // cut-off); empty when the place is fixed.
  std::string_view wordChosenBy;
};

// Every setting: first those the window shows, in its order, then the hidden and opaque words.
std::span<const Setting> allSettings();

// The row of `key`, or null.
const Setting* findSetting(std::string_view key);

// Whether another row's word or range depends on this row's value (the battery type picks the
// cut-off's word). Such rows are set before the others when several are set at once, so that
// each value lands in the word it was meant for, whatever order they were given in.
bool choosesAnotherSettingsWord(const Setting& setting);

// The limits of `setting` for `type`'s family (not served for an unknown family).
Limits limitsFor(const Setting& setting, params::EscType type);

// Whether `type` serves the setting at all (regardless of the block's form).
bool servedBy(const Setting& setting, params::EscType type);

// Whether the block can hold the setting: the warning limits need the 92-byte form.
bool allowedByForm(const Setting& setting, const params::EscParameterBlock& block);

}  // namespace trimwerk::settings
