/*
 * Walks the settings table in order and collects each integer or decimal row that the ESC's family
 * serves and the block's form holds, but whose stored word fails rawWithinRange.
 */
#include "settings/range_check.h"

#include "settings/setting_values.h"

namespace trimwerk::settings {

std::vector<OutOfRangeSetting> outOfRangeSettings(const params::EscParameterBlock& block,
                                                  params::EscType type) {
  std::vector<OutOfRangeSetting> found;
  for (const Setting& row : allSettings()) {
    // Only numbers have a range; flag rows and opaque words are skipped before reading.
    if (row.kind != ValueKind::Integer && row.kind != ValueKind::Decimal)
      continue;
    if (!servedBy(row, type) || !allowedByForm(row, block))
      continue;
    const std::uint32_t raw = rawValue(row, block);
    if (rawWithinRange(row, raw, block, type))
      continue;
    // Numbers only: their texts need no translated words.
    found.push_back({&row, raw, valueText(row, raw, {}), rangeText(row, block, type)});
  }
  return found;
}

}  // namespace trimwerk::settings
