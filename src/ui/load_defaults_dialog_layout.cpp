#include "ui/load_defaults_dialog_layout.h"

namespace trimwerk::ui {
namespace {

using K = DialogItemKind;

constexpr std::array<DialogItem, 8> kItems{{
    {40006, K::GroupBox, u"Model Type", u"Modelltyp", 11, 51, 177, 89},
    {40002, K::FirstRadio, u"Sail plane", u"Segelflugzeug", 27, 69, 61, 8},
    {40003, K::Radio, u"Sports plane", u"Motorflugzeug", 27, 85, 61, 8},
    {40004, K::Radio, u"Helicopter", u"Helikopter", 27, 102, 48, 8},
    {40005, K::Radio, u"RC Car", u"RC Car", 27, 119, 40, 8},
    {40007, K::Text,
     u"For loading defaulds please select model type. Then press OK. Please consider that all "
     u"made programming options are lost by this action.The stored stick ways are kept.",
     u"W\u00e4hlen Sie zum Laden von Defaultwerten den Modelltyp aus und best\u00e4tigen mit OK. "
     u"Bitte beachten Sie, dass dadurch alle bisher gemachten Einstellungen verloren gehen. Nur "
     u"die zuvor im Regler programmierte Kn\u00fcppelwege bleiben erhalten!",
     11, 9, 198, 33},
    {kDialogCancel, K::PushButton, u"Cancel", u"Abbrechen", 30, 154, 50, 14},
    {kDialogOk, K::DefaultPushButton, u"OK", u"OK", 109, 153, 50, 14},
}};

int scaled(int units, int base, int divisor) {
  // Rounded to the nearest pixel, halves away from zero (all values here are positive).
  return (units * base * 2 + divisor) / (divisor * 2);
}

}  // namespace

const std::array<DialogItem, 8>& loadDefaultsDialogItems() {
  return kItems;
}

std::u16string_view loadDefaultsDialogCaption(Language language) {
  return language == Language::German ? u"Modelldefaults laden" : u"Load Model Defaults";
}

std::u16string_view dialogItemText(const DialogItem& item, Language language) {
  return language == Language::German ? item.german : item.english;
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
