/*
 * Describes the defaults dialog as a fixed table of items in dialog units. It looks up the caption
 * and item texts in a given language, maps the four radio ids to model types, and converts item
 * rectangles to pixels.
 */
#include "ui/load_defaults_dialog_layout.h"

#include "res/text_id.h"

namespace trimwerk::ui {
namespace {

using K = DialogItemKind;

constexpr std::array<DialogItem, 8> kItems{{
    {40006, K::GroupBox, res::TextId::ModelType, 11, 51, 177, 89},
    {40002, K::FirstRadio, res::TextId::SailPlane, 27, 69, 61, 8},
    {40003, K::Radio, res::TextId::SportsPlane, 27, 85, 61, 8},
    {40004, K::Radio, res::TextId::Helicopter, 27, 102, 48, 8},
    {40005, K::Radio, res::TextId::RcCar, 27, 119, 40, 8},
    {40007, K::Text, res::TextId::LoadDefaultsInstruction, 11, 9, 198, 33},
    {kDialogCancel, K::PushButton, res::TextId::DialogCancel, 30, 154, 50, 14},
    {kDialogOk, K::DefaultPushButton, res::TextId::DialogOk, 109, 153, 50, 14},
}};

// This is units * base / divisor with halves rounded up: 10 units at base 7 and divisor 4 give
// (140 + 4) / 8 = 18 for the exact 17.5.
int scaled(int units, int base, int divisor) {
  // Rounded to the nearest pixel, halves away from zero (all values here are positive).
  return (units * base * 2 + divisor) / (divisor * 2);
}

}  // namespace

const std::array<DialogItem, 8>& loadDefaultsDialogItems() {
  return kItems;
}

std::u16string_view loadDefaultsDialogCaption(res::Language language) {
  return lookupString(language, res::TextId::LoadModelDefaultsCaption);
}

std::u16string_view dialogItemText(const DialogItem& item, res::Language language) {
  return lookupString(language, item.textId);
}

std::optional<int> modelTypeForRadio(int controlId) {
  // Ids 40002 to 40005 give 1 to 4.
  if (controlId >= 40002 && controlId <= 40005)
    return controlId - 40001;
  return std::nullopt;
}

PixelRect dialogUnitsToPixels(int x, int y, int width, int height, int baseX, int baseY) {
  return PixelRect{scaled(x, baseX, 4), scaled(y, baseY, 8), scaled(width, baseX, 4),
                   scaled(height, baseY, 8)};
}

}  // namespace trimwerk::ui
