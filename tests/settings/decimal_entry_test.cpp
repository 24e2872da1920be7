// Typed decimals are stored as typed. The nearest 32-bit float of "4.1" is 4.0999999..., so a
// conversion through it stored one step less (4.09:1); the decimal itself is converted now, and
// only digits below the field's step are dropped. Every decimal field, with values whose float
// lies below the typed decimal, in the window's and in the command line's forms.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "params/esc_parameter_block.h"
#include "settings/setting_table.h"
#include "settings/setting_values.h"
#include "settings/utf_text.h"

namespace trimwerk::settings {
namespace {

constexpr params::EscType kTalon60{200, 60};

struct DecimalEntry {
  std::string_view key;
  std::u16string_view typed;
  std::uint16_t word;
  std::u16string_view shown;
  bool floatBelow;  // the nearest float of the number lies below it (what used to lose a step)
};

const DecimalEntry kEntries[] = {
    {"capacity-limit", u"2.3", 23, u"2.3Ah", true},
    {"capacity-limit", u"0.7", 7, u"0.7Ah", true},
    {"capacity-limit", u"4.1Ah", 41, u"4.1Ah", true},
    {"capacity-limit", u"9.9", 99, u"9.9Ah", true},
    {"capacity-limit", u"33.3", 333, u"33.3Ah", true},
    {"capacity-warning", u"2.3", 23, u"2.3Ah", true},
    {"capacity-warning", u"8.2 Ah", 82, u"8.2Ah", true},
    {"capacity-warning", u"0.7", 7, u"0.7Ah", true},
    {"gear-ratio", u"4.1", 410, u"4.10:1", true},
    {"gear-ratio", u"4.35", 435, u"4.35:1", true},
    {"gear-ratio", u"3.3:1", 330, u"3.30:1", true},
    {"gear-ratio", u"0.29", 29, u"0.29:1", true},
    {"gear-ratio", u"1.15", 115, u"1.15:1", true},
    {"gear-ratio", u"2.3", 230, u"2.30:1", true},
    // Digits below the step are dropped, as the field's truncation intends.
    {"gear-ratio", u"4.105", 410, u"4.10:1", false},
    {"gear-ratio", u"4.109", 410, u"4.10:1", false},
    {"capacity-limit", u"2.35", 23, u"2.3Ah", false},
    {"capacity-warning", u"0.79", 7, u"0.7Ah", false},
};

void PrintTo(const DecimalEntry& entry, std::ostream* os) {
  *os << entry.key << " " << utf8FromUtf16(entry.typed);
}

// The nearest float of the typed number, scaled to the word's unit in double, lies below the word.
bool floatLiesBelow(const DecimalEntry& entry) {
  const std::string ascii = utf8FromUtf16(entry.typed);
  float value = 0.0f;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  const double scale = entry.key == "gear-ratio" ? 100.0 : 10.0;
  return static_cast<double>(value) * scale < entry.word;
}

class DecimalEntries : public ::testing::TestWithParam<DecimalEntry> {};

TEST_P(DecimalEntries, StoreTheTypedDecimalInBothForms) {
  const DecimalEntry& entry = GetParam();
  const Setting* setting = findSetting(entry.key);
  ASSERT_NE(setting, nullptr);
  if (entry.floatBelow) {
    EXPECT_TRUE(floatLiesBelow(entry)) << "the case does not show what it is here for";
  }
  for (TextRules rules : {TextRules::Window, TextRules::Strict}) {
    params::EscParameterBlock block;
    block.set(params::field::blockLength, std::uint16_t{92});
    ASSERT_TRUE(setFromText(*setting, entry.typed, block, kTalon60, rules).stored());
    EXPECT_EQ(rawValue(*setting, block), entry.word);
    EXPECT_EQ(valueText(*setting, rawValue(*setting, block), {}), entry.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDecimalField, DecimalEntries, ::testing::ValuesIn(kEntries));

TEST(DecimalEntries, CoverEveryDecimalField) {
  for (const Setting& row : allSettings()) {
    if (row.kind != ValueKind::Decimal)
      continue;
    int entries = 0;
    for (const DecimalEntry& entry : kEntries)
      entries += entry.key == row.key && entry.floatBelow ? 1 : 0;
    EXPECT_GT(entries, 0) << row.key << " needs values whose float lies below them";
  }
}

}  // namespace
}  // namespace trimwerk::settings
