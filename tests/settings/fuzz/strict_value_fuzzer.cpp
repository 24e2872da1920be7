// libFuzzer target: the value of a KEY=VALUE as trimwerk-cli's `set` reads it, strictly: a number
// with at most its setting's unit, or a choice's key. One input byte picks the setting, one the
// ESC (family, size, block form and battery type); the rest is the value as the command line's
// bytes. The checks below catch a value the command line takes but the window would not take the
// same, a refusal that changes the block, and a stored value whose own text is not taken back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/flags.h"
#include "settings/number_text.h"
#include "settings/setting_table.h"
#include "settings/setting_values.h"
#include "settings/utf_text.h"

namespace {

using namespace trimwerk;

// The rows `set` may change.
std::vector<const settings::Setting*> settableRows() {
  std::vector<const settings::Setting*> rows;
  for (const settings::Setting& row : settings::allSettings()) {
    if (!row.readOnly && row.kind != settings::ValueKind::Opaque)
      rows.push_back(&row);
  }
  return rows;
}

// The stored value as a user would type it back on the command line.
std::u16string typedBack(const settings::Setting& row, std::uint32_t raw) {
  switch (row.kind) {
    case settings::ValueKind::Choice:
    case settings::ValueKind::OnOff:
      return settings::utf16FromAscii(row.choices[raw].key);
    case settings::ValueKind::Decimal:
      if (row.decimal == settings::DecimalForm::Capacity)  // without the "= Aus" of a zero
        return settings::formatCapacity(static_cast<std::uint16_t>(raw), false);
      break;
    case settings::ValueKind::Integer:
    case settings::ValueKind::Opaque:
      break;
  }
  return settings::valueText(row, raw, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<const settings::Setting*> rows = settableRows();
  if (size < 2)
    return 0;
  const settings::Setting& row = *rows[data[0] % rows.size()];
  static constexpr std::uint16_t kFamilies[] = {100, 200, 300, 0};
  const params::EscType type{kFamilies[data[1] & 0x03],
                             static_cast<std::uint16_t>(60 + (data[1] & 0x04) * 35)};
  params::EscParameterBlock block;
  block.set(params::field::blockLength,
            static_cast<std::uint16_t>((data[1] & 0x08) != 0 ? 92 : 80));
  block.set(params::field::flags, static_cast<std::uint32_t>((data[1] >> 4) & 0x0C));  // battery
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  // As the command line hands a value on: a byte that is no UTF-8 becomes U+FFFD.
  const std::u16string value = *settings::utf16FromUtf8(settings::utf8WithReplacement(bytes));

  params::EscParameterBlock strict = block;
  const settings::SetResult result =
      settings::setFromText(row, value, strict, type, settings::TextRules::Strict);
  if (!result.stored()) {
    if (!(strict == block))
      __builtin_trap();  // a refused value changed the block
    return 0;
  }
  // What the command line takes, the window takes the same way.
  params::EscParameterBlock window = block;
  if (!settings::setFromText(row, value, window, type).stored() || !(window == strict))
    __builtin_trap();
  // The stored value, typed back as it is shown, is taken again and stores the same.
  params::EscParameterBlock again = block;
  const std::u16string back = typedBack(row, settings::rawValue(row, strict));
  if (!settings::setFromText(row, back, again, type, settings::TextRules::Strict).stored() ||
      !(again == strict))
    __builtin_trap();
  return 0;
}
