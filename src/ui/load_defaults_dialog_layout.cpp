#include "ui/load_defaults_dialog_layout.h"

namespace trimwerk::ui {
namespace {

using K = DialogItemKind;

constexpr std::array<DialogItem, 8> kItems{{
    {40006, K::GroupBox, 17001, 11, 51, 177, 89},
    {40002, K::FirstRadio, 17002, 27, 69, 61, 8},
    {40003, K::Radio, 17003, 27, 85, 61, 8},
    {40004, K::Radio, 17004, 27, 102, 48, 8},
    {40005, K::Radio, 17005, 27, 119, 40, 8},
    {40007, K::Text, 17006, 11, 9, 198, 33},
    {kDialogCancel, K::PushButton, 17007, 30, 154, 50, 14},
    {kDialogOk, K::DefaultPushButton, 17008, 109, 153, 50, 14},
}};

int scaled(int units, int base, int divisor) {
  // Rounded to the nearest pixel, halves away from zero (all values here are positive).
  return (units * base * 2 + divisor) / (divisor * 2);
}

}  // namespace

const std::array<DialogItem, 8>& loadDefaultsDialogItems() {
  return kItems;
}

std::u16string_view loadDefaultsDialogCaption(res::Language language) {
  return lookupString(language, kLoadDefaultsCaptionTextId);
}

std::u16string_view dialogItemText(const DialogItem& item, res::Language language) {
  return lookupString(language, item.textId);
}

std::optional<int> modelTypeForRadio(int controlId) {
  if (controlId >= 40002 && controlId <= 40005)
    return controlId - 40001;
  return std::nullopt;
}

PixelRect dialogUnitsToPixels(int x, int y, int width, int height, int baseX, int baseY) {
  return PixelRect{scaled(x, baseX, 4), scaled(y, baseY, 8), scaled(width, baseX, 4),
                   scaled(height, baseY, 8)};
}

}  // namespace trimwerk::ui
