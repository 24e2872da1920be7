// libFuzzer target: any UTF-16 text (two input bytes per unit, after one byte that picks the
// unit) typed into an integer or a decimal field. The sanitizers catch a read past the text and
// an overflow; the checks below catch results no field could take.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/unit_parsing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  static constexpr std::u16string_view kUnits[] = {u"", u"mV", u"ms", u"mA", u"A", u"%", u"mOhm"};
  const std::u16string_view unit = kUnits[data[0] % std::size(kUnits)];
  const char16_t unitMark = (data[0] & 0x80) != 0 ? u':' : u'A';
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

  const trimwerk::settings::ParsedInteger integer =
      trimwerk::settings::parseUnitInteger(text, unit);
  // A valid number was typed: there is at least one digit in the text.
  if (integer.valid && text.find_first_of(u"0123456789") == std::u16string::npos)
    __builtin_trap();

  // A valid decimal is its typed digits, without leading zeros, and in steps it never lies
  // beyond the held bound.
  const trimwerk::settings::ParsedDecimal decimal =
      trimwerk::settings::parseUnitDecimal(text, unitMark);
  if (decimal.valid && text.find_first_of(u"0123456789") == std::u16string::npos)
    __builtin_trap();
  if (!decimal.digits.empty() && decimal.digits.front() == '0')
    __builtin_trap();
  if (decimal.digits.find_first_not_of("0123456789") != std::string::npos)
    __builtin_trap();
  for (int decimals : {1, 2}) {
    const trimwerk::settings::DecimalSteps steps =
        trimwerk::settings::decimalSteps(decimal, decimals);
    if (steps.steps > trimwerk::settings::kHeldSteps ||
        steps.steps < -trimwerk::settings::kHeldSteps)
      __builtin_trap();
  }
  return 0;
}
