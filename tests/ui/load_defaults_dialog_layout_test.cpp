/*
 * Checks the Load Defaults dialog's fixed description: its eight items in creation order with
 * their kinds and localized texts, which radio ids stand for a model type, and how dialog units
 * become pixels from a font's base units.
 */
#include "ui/load_defaults_dialog_layout.h"

#include <gtest/gtest.h>

namespace trimwerk::ui {
namespace {

TEST(LoadDefaultsDialogLayout, ItemsInCreationOrder) {
  const auto& items = loadDefaultsDialogItems();
  const int ids[] = {40006, 40002, 40003, 40004, 40005, 40007, 2, 1};
  for (std::size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(items[i].id, ids[i]) << i;
  EXPECT_EQ(items[7].kind, DialogItemKind::DefaultPushButton);
  EXPECT_EQ(items[1].kind, DialogItemKind::FirstRadio);
  EXPECT_EQ(dialogItemText(items[2], res::Language::German), u"Motorflugzeug");
  EXPECT_EQ(dialogItemText(items[4], res::Language::German), u"RC Car");
  EXPECT_EQ(loadDefaultsDialogCaption(res::Language::English), u"Load Model Defaults");
  EXPECT_TRUE(dialogItemText(items[5], res::Language::English)
                  .starts_with(u"For loading defaulds please select model type."));
}

TEST(LoadDefaultsDialogLayout, RadioButtonsStandForModelTypes) {
  // 40002 gives model type 1 and 40005 gives 4, while 40006 and OK (1) give none.
  EXPECT_EQ(modelTypeForRadio(40002), 1);
  EXPECT_EQ(modelTypeForRadio(40005), 4);
  EXPECT_EQ(modelTypeForRadio(40006), std::nullopt);
  EXPECT_EQ(modelTypeForRadio(1), std::nullopt);
}

TEST(LoadDefaultsDialogLayout, DialogUnitsScaleByTheFontsBaseUnits) {
  // An 8-point font of 6 x 13 pixel base units: x * 6 / 4 and y * 13 / 8, rounded.
  EXPECT_EQ(dialogUnitsToPixels(109, 153, 50, 14, 6, 13), (PixelRect{164, 249, 75, 23}));
  // 209 * 6 / 4 = 313.5 rounds to 314 and 178 * 13 / 8 = 289.25 to 289.
  EXPECT_EQ(dialogUnitsToPixels(0, 0, 209, 178, 6, 13), (PixelRect{0, 0, 314, 289}));
  // With base units 7 x 16, 27 * 7 / 4 = 47.25 gives 47 and 61 * 7 / 4 = 106.75 gives 107, while
  // the y values divide exactly: 69 * 2 = 138 and 8 * 2 = 16.
  EXPECT_EQ(dialogUnitsToPixels(27, 69, 61, 8, 7, 16), (PixelRect{47, 138, 107, 16}));
}

}  // namespace
}  // namespace trimwerk::ui
