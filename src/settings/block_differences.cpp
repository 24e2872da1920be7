#include "settings/block_differences.h"

#include "params/checksum.h"
#include "res/text_id.h"
#include "settings/number_text.h"

namespace trimwerk::settings {
namespace {

constexpr std::u16string_view kAbsent = u"-";

std::u16string checksumText(const params::EscParameterBlock& block) {
  return formatHex(params::storedChecksum(block), 8);
}

// A hidden row is left out where a row the family shows already covers the same word in both
// blocks: ORCA's I part and the others' Ri compensation share one word, and the chosen cut-off
// word is also one of the three cut-off words.
bool coveredByShownRow(const Setting& hidden, params::EscType type,
                       const params::EscParameterBlock& before,
                       const params::EscParameterBlock& after) {
  if (hidden.place != Place::Word16)
    return false;
  for (const Setting& other : allSettings()) {
    if (&other == &hidden || other.kind == ValueKind::Opaque || !servedBy(other, type))
      continue;
    if (other.place != Place::Word16 && other.place != Place::CutoffByBattery)
      continue;
    if (wordOffset(other, before) == hidden.offset && wordOffset(other, after) == hidden.offset)
      return true;
  }
  return false;
}

}  // namespace

std::vector<Difference> blockDifferences(const params::EscParameterBlock& before,
                                         const params::EscParameterBlock& after,
                                         params::EscType type, const TextLookup& lookup) {
  std::vector<Difference> differences;
  if (before.blockLength() != after.blockLength()) {
    differences.push_back(
        {DifferenceGroup::Form, kBlockLengthKey, textOf(Text{res::TextId::BlockLength, {}}, lookup),
         formatUnsigned(before.blockLength()), formatUnsigned(after.blockLength())});
  }

  std::vector<Difference> others;
  for (const Setting& setting : allSettings()) {
    const bool inBefore = allowedByForm(setting, before);
    const bool inAfter = allowedByForm(setting, after);
    if (!inBefore && !inAfter)
      continue;
    const std::uint32_t rawBefore = rawValue(setting, before);
    const std::uint32_t rawAfter = rawValue(setting, after);
    const bool shown = servedBy(setting, type) && setting.kind != ValueKind::Opaque;
    if (inBefore && inAfter && rawBefore == rawAfter) {
      // A choice reads the same from more than one bit pattern (LiPo is bit 2 with or without
      // bit 3); a difference in its bits alone is still a difference of the bytes.
      const std::uint32_t bitsBefore = before.get(params::field::flags) & setting.mask;
      const std::uint32_t bitsAfter = after.get(params::field::flags) & setting.mask;
      if (setting.kind == ValueKind::Choice && bitsBefore != bitsAfter) {
        others.push_back({DifferenceGroup::Opaque, setting.key, textOf(setting.label, lookup),
                          formatHex(bitsBefore, 8), formatHex(bitsAfter, 8)});
      }
      continue;
    }
    if (!shown && coveredByShownRow(setting, type, before, after))
      continue;
    Difference difference;
    difference.group = shown ? DifferenceGroup::Setting : DifferenceGroup::Opaque;
    difference.key = setting.key;
    difference.label = textOf(setting.label, lookup);
    // A setting the family does not show has no window format; its raw word is shown instead.
    const auto text = [&](std::uint32_t raw, bool present) {
      if (!present)
        return std::u16string(kAbsent);
      if (shown || setting.kind == ValueKind::Opaque)
        return valueText(setting, raw, lookup);
      return formatHex(raw, setting.place == Place::Word16 ? 4 : 8);
    };
    difference.before = text(rawBefore, inBefore);
    difference.after = text(rawAfter, inAfter);
    (shown ? differences : others).push_back(std::move(difference));
  }
  differences.insert(differences.end(), others.begin(), others.end());

  const std::u16string sumBefore = checksumText(before);
  const std::u16string sumAfter = checksumText(after);
  if (sumBefore != sumAfter || before.blockLength() != after.blockLength()) {
    differences.push_back({DifferenceGroup::Checksum, kChecksumKey,
                           textOf(Text{res::TextId::Checksum, {}}, lookup), sumBefore, sumAfter});
  }
  return differences;
}

std::vector<Difference> valueDifferences(const params::EscParameterBlock& before,
                                         const params::EscParameterBlock& after,
                                         params::EscType type, const TextLookup& lookup) {
  std::vector<Difference> differences = blockDifferences(before, after, type, lookup);
  std::erase_if(differences, [](const Difference& difference) {
    return difference.group == DifferenceGroup::Checksum;
  });
  return differences;
}

}  // namespace trimwerk::settings
