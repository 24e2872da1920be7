// The "Load Model Defaults" dialog as data: caption, size and its eight items in creation (and
// tab) order, in dialog units, with the conversion to pixels for the dialog's font. The Qt dialog
// builds itself from it; the dialog's rules (OK enabled once a model type is picked, the results)
// are here too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "res/string_table.h"

namespace trimwerk::ui {

enum class DialogItemKind { GroupBox, FirstRadio, Radio, Text, PushButton, DefaultPushButton };

struct DialogItem {
  int id;
  DialogItemKind kind;
  res::TextId textId;       // in the string table
  int x, y, width, height;  // dialog units
};

inline constexpr int kLoadDefaultsDialogId = 101;
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kDialogWidthUnits = 209;
inline constexpr int kDialogHeightUnits = 178;
inline constexpr int kDialogFontPoints = 8;

// The eight items in creation order.
const std::array<DialogItem, 8>& loadDefaultsDialogItems();

// The caption and an item's text in `language`.
std::u16string_view loadDefaultsDialogCaption(res::Language language);
std::u16string_view dialogItemText(const DialogItem& item, res::Language language);

// The model type (1..4) a radio button stands for; nullopt for every other id.
std::optional<int> modelTypeForRadio(int controlId);

struct PixelRect {
  int x, y, width, height;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Dialog units to pixels for a font whose average character width is `baseX` and whose height is
// `baseY` pixels: x * baseX / 4 and y * baseY / 8, rounded to the nearest pixel.
PixelRect dialogUnitsToPixels(int x, int y, int width, int height, int baseX, int baseY);

}  // namespace trimwerk::ui
