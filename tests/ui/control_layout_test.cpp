#include "ui/control_layout.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace trimwerk::ui {
namespace {

using K = ControlKind;

std::vector<int> idsWhere(bool (*test)(const ControlRow&)) {
  std::vector<int> ids;
  for (const ControlRow& row : controlLayout())
    if (test(row))
      ids.push_back(row.id);
  return ids;
}

TEST(ControlLayout, CreationOrderOfAllSixtyFiveControls) {
  const std::vector<int> expected{1000, 200,  1006, 1007, 201,  1008, 202,  1009, 1001, 206,  1010,
                                  207,  1011, 1012, 203,  208,  1013, 1002, 209,  1014, 210,  1015,
                                  211,  1016, 212,  1017, 1003, 213,  1018, 214,  1019, 1020, 215,
                                  1021, 1022, 204,  1023, 205,  1024, 1025, 216,  1026, 217,  1027,
                                  1004, 218,  1028, 219,  1029, 220,  1030, 221,  1031, 222,  1032,
                                  223,  1033, 1005, 224,  225,  226,  227,  228,  229,  1034};
  EXPECT_EQ(idsWhere([](const ControlRow&) { return true; }), expected);
}

TEST(ControlLayout, SixtyTwoVisibleAfterTheBuild) {
  EXPECT_EQ(idsWhere([](const ControlRow& r) { return !isVisibleKind(r.kind); }),
            (std::vector<int>{1008, 202, 1025}));
}

TEST(ControlLayout, StyleWordPerKind) {
  const std::pair<K, std::uint32_t> expected[] = {
      {K::GroupBox, 0x50000007},
      {K::Label, 0x50000000},
      {K::HiddenLabel, 0x40000000},
      {K::ValueLabel, 0x50000002},
      {K::DigitEdit, 0x50812002},
      {K::TextEdit, 0x50810002},
      {K::CheckBox, 0x50010003},
      {K::HiddenCheckBox, 0x40010003},
      {K::FirstRadio, 0x50030009},
      {K::Radio, 0x50010009},
      {K::PushButton, 0x50010F01},
      {K::DropDownList, 0x50010003},
      {K::DropDownListWithStrings, 0x50010203},
      {K::UpDown, 0x50800026},
  };
  for (const auto& [kind, style] : expected)
    EXPECT_EQ(styleWord(kind), style) << static_cast<int>(kind);
}

TEST(ControlLayout, KindAndClassOfEveryInputControl) {
  struct Expected {
    int id;
    WindowClass windowClass;
    K kind;
  };
  const Expected expected[] = {
      {1006, WindowClass::EditCtrl, K::DigitEdit},
      {1007, WindowClass::Button, K::CheckBox},
      {1008, WindowClass::Button, K::HiddenCheckBox},
      {1009, WindowClass::Button, K::PushButton},
      {1010, WindowClass::ComboBox, K::DropDownList},
      {1011, WindowClass::EditCtrl, K::TextEdit},
      {1012, WindowClass::Button, K::CheckBox},
      {1013, WindowClass::EditCtrl, K::TextEdit},
      {1014, WindowClass::ComboBox, K::DropDownListWithStrings},
      {1015, WindowClass::EditCtrl, K::DigitEdit},
      {1016, WindowClass::EditCtrl, K::DigitEdit},
      {1017, WindowClass::EditCtrl, K::DigitEdit},
      {1018, WindowClass::ComboBox, K::DropDownList},
      {1019, WindowClass::EditCtrl, K::DigitEdit},
      {1020, WindowClass::UpDown, K::UpDown},
      {1021, WindowClass::EditCtrl, K::TextEdit},
      {1022, WindowClass::Button, K::FirstRadio},
      {1023, WindowClass::Button, K::Radio},
      {1024, WindowClass::EditCtrl, K::DigitEdit},
      {1025, WindowClass::Button, K::HiddenCheckBox},
      {1026, WindowClass::EditCtrl, K::DigitEdit},
      {1027, WindowClass::EditCtrl, K::DigitEdit},
      {1028, WindowClass::EditCtrl, K::DigitEdit},
      {1029, WindowClass::EditCtrl, K::DigitEdit},
      {1030, WindowClass::EditCtrl, K::DigitEdit},
      {1031, WindowClass::EditCtrl, K::DigitEdit},
      {1032, WindowClass::EditCtrl, K::DigitEdit},
      {1033, WindowClass::EditCtrl, K::DigitEdit},
      {1034, WindowClass::Button, K::PushButton},
      {225, WindowClass::Static, K::ValueLabel},
      {202, WindowClass::Static, K::HiddenLabel},
  };
  for (const Expected& e : expected) {
    const ControlRow* row = findControl(e.id);
    ASSERT_NE(row, nullptr) << e.id;
    EXPECT_EQ(row->windowClass, e.windowClass) << e.id;
    EXPECT_EQ(row->kind, e.kind) << e.id;
  }
  EXPECT_EQ(findControl(1035), nullptr);
  EXPECT_EQ(findControl(0), nullptr);
}

TEST(ControlLayout, WindowClassNames) {
  EXPECT_EQ(windowClassName(WindowClass::Button), "Button");
  EXPECT_EQ(windowClassName(WindowClass::Static), "Static");
  EXPECT_EQ(windowClassName(WindowClass::ComboBox), "ComboBox");
  EXPECT_EQ(windowClassName(WindowClass::UpDown), "msctls_updown32");
  EXPECT_EQ(windowClassName(WindowClass::EditCtrl), "EditCtrl");
}

TEST(ControlLayout, OnlyCutoffCapacityAndGearRatioTakeAPoint) {
  EXPECT_EQ(idsWhere([](const ControlRow& r) { return isEditKind(r.kind); }),
            (std::vector<int>{1006, 1011, 1013, 1015, 1016, 1017, 1019, 1021, 1024, 1026, 1027,
                              1028, 1029, 1030, 1031, 1032, 1033}));
  EXPECT_EQ(idsWhere([](const ControlRow& r) {
              return isEditKind(r.kind) && !acceptsOnlyDigits(r.kind);
            }),
            (std::vector<int>{1011, 1013, 1021}));
  // A check box shares its style bits with nothing an edit asks about.
  EXPECT_FALSE(acceptsOnlyDigits(K::CheckBox));
  EXPECT_FALSE(acceptsOnlyDigits(K::PushButton));
}

TEST(ControlLayout, TabMovesThroughVisibleInputsInCreationOrder) {
  EXPECT_EQ(
      idsWhere([](const ControlRow& r) { return isTabStop(r.kind) && isVisibleKind(r.kind); }),
      (std::vector<int>{1006, 1007, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
                        1016, 1017, 1018, 1019, 1021, 1022, 1023, 1024, 1026,
                        1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034}));
  // The radio pair is one group that starts at 1022; the next group starts nowhere before 1023.
  EXPECT_TRUE(startsGroup(K::FirstRadio));
  EXPECT_FALSE(startsGroup(K::Radio));
}

TEST(ControlLayout, RightAlignedTexts) {
  EXPECT_TRUE(isRightAligned(K::DigitEdit));
  EXPECT_TRUE(isRightAligned(K::TextEdit));
  EXPECT_TRUE(isRightAligned(K::ValueLabel));
  EXPECT_FALSE(isRightAligned(K::Label));
  EXPECT_FALSE(isRightAligned(K::CheckBox));
}

struct Rect {
  int x, y, w, h;
};

Rect rectOf(int id) {
  const ControlRow* row = findControl(id);
  return row ? Rect{row->x, row->y, row->width, row->height} : Rect{};
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Group boxes are only frames: a control belongs to the box it lies in, so every rectangle must
// place it in the box it is listed under.
TEST(ControlLayout, EveryControlLiesInItsGroupBox) {
  const std::pair<int, std::vector<int>> groups[] = {
      {1000, {200, 1006, 1007, 201, 1008, 202, 1009}},
      {1001, {206, 1010, 207, 1011, 1012, 203, 208, 1013}},
      {1002, {209, 1014, 210, 1015, 211, 1016, 212, 1017}},
      {1003,
       {213, 1018, 214, 1019, 1020, 215, 1021, 1022, 204, 1023, 205, 1024, 1025, 216, 1026, 217,
        1027}},
      {1004, {218, 1028, 219, 1029, 220, 1030, 221, 1031, 222, 1032, 223, 1033}},
      {1005, {224, 225, 226, 227, 228, 229}},
  };
  std::set<int> listed;
  for (const auto& [box, members] : groups) {
    for (int id : members) {
      EXPECT_TRUE(inside(rectOf(id), rectOf(box))) << id << " not in " << box;
      listed.insert(id);
    }
  }
  // "Store adjustments" stands below the firmware box, outside every box.
  for (const auto& [box, members] : groups)
    EXPECT_FALSE(inside(rectOf(1034), rectOf(box))) << box;
  EXPECT_EQ(listed.size(), 65u - 6u - 1u);
}

TEST(ControlLayout, SampleRectangles) {
  struct Expected {
    int id;
    Rect rect;
  };
  const Expected expected[] = {
      {1000, {10, 10, 280, 300}},   {1006, {200, 40, 80, 25}},   {1010, {470, 40, 120, 75}},
      {1019, {520, 410, 70, 25}},   {1020, {570, 410, 20, 25}},  {1025, {340, 530, 150, 25}},
      {1005, {710, 125, 200, 130}}, {1034, {710, 265, 200, 40}}, {229, {840, 215, 60, 25}},
  };
  for (const Expected& e : expected) {
    const Rect r = rectOf(e.id);
    EXPECT_EQ(r.x, e.rect.x) << e.id;
    EXPECT_EQ(r.y, e.rect.y) << e.id;
    EXPECT_EQ(r.w, e.rect.w) << e.id;
    EXPECT_EQ(r.h, e.rect.h) << e.id;
  }
}

std::u16string initialTextOf(int id, Language language) {
  const ControlRow* row = findControl(id);
  return row ? resolveText(row->text, StringTable(language)) : u"(missing)";
}

TEST(ControlLayout, InitialTextsPerLanguage) {
  struct Expected {
    int id;
    std::u16string_view english;
    std::u16string_view german;
  };
  const Expected expected[] = {
      {1009, u"Load defaults", u"Modell Defaults laden"},
      {1034, u"Store adjustments", u"Einstellungen speichern"},
      {206, u"Type of battery", u"Akkutyp"},
      {1025, u"Soft start", u"Sanftanlauf"},
      {200, u"BEC voltage", u"BEC-Spannung"},
      // Literals read the same in every language.
      {212, u"Ri.-Comp.", u"Ri.-Comp."},
      {216, u"Slewrate Pos.", u"Slewrate Pos."},
      {217, u"Slewrate Neg.", u"Slewrate Neg."},
      {1005, u"Firmware-Info", u"Firmware-Info"},
      {224, u"WAVEPUCK", u"WAVEPUCK"},
      {1011, u"0.0 V", u"0.0 V"},
      {1024, u"0\u00B0", u"0\u00B0"},
      {1032, u"0\u00B0C", u"0\u00B0C"},
      {1007, u"", u""},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(initialTextOf(e.id, Language::English), e.english) << e.id;
    EXPECT_EQ(initialTextOf(e.id, Language::German), e.german) << e.id;
  }
}

TEST(ControlLayout, StringIdTextsAreCutAsA128UnitBufferHoldsThem) {
  const std::u16string text = resolveText(InitialText{{}, 20111}, StringTable(Language::English));
  EXPECT_EQ(text.size(), 127u);
  EXPECT_TRUE(text.starts_with(u"i) Connect the WAVEPUCK/TUNE-CUBE"));
}

std::vector<std::u16string> itemsOf(int listId, Language language) {
  std::vector<std::u16string> items;
  for (const InitialText& item : comboItems(listId))
    items.push_back(resolveText(item, StringTable(language)));
  return items;
}

TEST(ControlLayout, DropDownItemsPerLanguage) {
  using Items = std::vector<std::u16string>;
  EXPECT_EQ(itemsOf(1010, Language::English), (Items{u"NiMh/NiCd", u"LiPo", u"LiFePo"}));
  EXPECT_EQ(itemsOf(1010, Language::German), (Items{u"NiMh/NiCd", u"LiPo", u"LiFePo"}));
  EXPECT_EQ(itemsOf(1014, Language::English), (Items{u"Off", u"Governor", u"Governor Store"}));
  EXPECT_EQ(itemsOf(1014, Language::German), (Items{u"Aus", u"Governor", u"Governor Store"}));
  EXPECT_EQ(itemsOf(1018, Language::English), (Items{u"Off", u"Switching Brake", u"Proportional"}));
  EXPECT_EQ(itemsOf(1018, Language::German), (Items{u"Aus", u"Schaltbremse", u"Proportional"}));
  EXPECT_TRUE(comboItems(1006).empty());
}

}  // namespace
}  // namespace trimwerk::ui
