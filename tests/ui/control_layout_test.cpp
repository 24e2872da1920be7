#include "ui/control_layout.h"
#include "settings/number_text.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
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

struct Rect {
  int x, y, w, h;
  friend bool operator==(const Rect&, const Rect&) = default;
};

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

// One control as the window is meant to be built: the class name the window system knows, the kind
// with the complete style word it stands for, the initial text (a string id with its English text,
// or a literal under string id 0) and the rectangle x, y, w, h.
struct ExpectedControl {
  int id;
  std::string_view className;
  K kind;
  std::uint32_t style;
  std::uint16_t stringId;
  std::u16string_view text;
  Rect rect;
};

std::string hexWord(std::uint32_t word) {
  return "0x" + settings::hexDigits(word, 0);
}

TEST(ControlLayout, EveryControlInCreationOrder) {
  const ExpectedControl expected[] = {
      {1000, "Button", K::GroupBox, 0x50000007, 15000, u"General", {10, 10, 280, 300}},
      {200, "Static", K::Label, 0x50000000, 200, u"BEC voltage", {20, 40, 180, 25}},
      {1006, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0V", {200, 40, 80, 25}},
      {1007, "Button", K::CheckBox, 0x50010003, 0, u"", {30, 90, 25, 25}},
      {201, "Static", K::Label, 0x50000000, 201, u"Reverserotation", {50, 95, 230, 25}},
      {1008, "Button", K::HiddenCheckBox, 0x40010003, 0, u"", {30, 120, 25, 25}},
      {202, "Static", K::HiddenLabel, 0x40000000, 202, u"Forward/Reverse", {50, 125, 230, 25}},
      {1009, "Button", K::PushButton, 0x50010F01, 15001, u"Load defaults", {70, 260, 160, 25}},
      {1001, "Button", K::GroupBox, 0x50000007, 15002, u"Battery", {320, 10, 280, 300}},
      {206, "Static", K::Label, 0x50000000, 15003, u"Type of battery", {330, 40, 140, 25}},
      {1010, "ComboBox", K::DropDownList, 0x50010003, 0, u"BatteryType", {470, 40, 120, 75}},
      {207, "Static", K::Label, 0x50000000, 207, u"Cut off voltage / cell", {330, 75, 180, 25}},
      {1011, "EditCtrl", K::TextEdit, 0x50810002, 0, u"0.0 V", {510, 75, 80, 25}},
      {1012, "Button", K::CheckBox, 0x50010003, 0, u"", {340, 120, 25, 25}},
      {203, "Static", K::Label, 0x50000000, 203, u"Under voltage behavior", {360, 125, 220, 25}},
      {208, "Static", K::Label, 0x50000000, 208, u"Capacity limit", {330, 165, 180, 25}},
      {1013, "EditCtrl", K::TextEdit, 0x50810002, 0, u"0.0Ah", {510, 165, 80, 25}},
      {1002, "Button", K::GroupBox, 0x50000007, 15004, u"Governor", {10, 340, 280, 300}},
      {209, "Static", K::Label, 0x50000000, 209, u"Type of governor", {20, 370, 140, 25}},
      {1014, "ComboBox", K::DropDownListWithStrings, 0x50010203, 0, u"Type", {160, 370, 120, 75}},
      {210, "Static", K::Label, 0x50000000, 210, u"Spool up time", {20, 430, 180, 25}},
      {1015, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0s", {200, 430, 80, 25}},
      {211, "Static", K::Label, 0x50000000, 211, u"P part", {20, 465, 180, 25}},
      {1016, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"4", {200, 465, 80, 25}},
      {212, "Static", K::Label, 0x50000000, 0, u"Ri.-Comp.", {20, 500, 180, 25}},
      {1017, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"4", {200, 500, 80, 25}},
      {1003, "Button", K::GroupBox, 0x50000007, 15007, u"Motor", {320, 340, 280, 300}},
      {213, "Static", K::Label, 0x50000000, 213, u"Type of brake", {330, 370, 140, 25}},
      {1018, "ComboBox", K::DropDownList, 0x50010003, 0, u"Type", {470, 370, 120, 75}},
      {214, "Static", K::Label, 0x50000000, 214, u"Pole count", {330, 410, 180, 25}},
      {1019, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"2", {520, 410, 70, 25}},
      {1020, "msctls_updown32", K::UpDown, 0x50800026, 0, u"2", {570, 410, 20, 25}},
      {215, "Static", K::Label, 0x50000000, 215, u"Gear ratio", {330, 445, 180, 25}},
      {1021, "EditCtrl", K::TextEdit, 0x50810002, 0, u"1:1", {510, 445, 80, 25}},
      {1022, "Button", K::FirstRadio, 0x50030009, 0, u"", {340, 480, 25, 25}},
      {204, "Static", K::Label, 0x50000000, 204, u"Auto timing", {360, 485, 150, 25}},
      {1023, "Button", K::Radio, 0x50010009, 0, u"", {340, 505, 25, 25}},
      {205, "Static", K::Label, 0x50000000, 205, u"Fix timing", {360, 510, 150, 25}},
      {1024, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0\u00B0", {510, 505, 80, 25}},
      {1025, "Button", K::HiddenCheckBox, 0x40010003, 15010, u"Soft start", {340, 530, 150, 25}},
      {216, "Static", K::Label, 0x50000000, 0, u"Slewrate Pos.", {330, 565, 180, 25}},
      {1026, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"200ms", {510, 565, 80, 25}},
      {217, "Static", K::Label, 0x50000000, 0, u"Slewrate Neg.", {330, 600, 180, 25}},
      {1027, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"200ms", {510, 600, 80, 25}},
      {1004, "Button", K::GroupBox, 0x50000007, 15011, u"Warnings", {630, 340, 280, 300}},
      {218, "Static", K::Label, 0x50000000, 218, u"Battery cut off", {640, 370, 180, 25}},
      {1028, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0V", {820, 370, 80, 25}},
      {219, "Static", K::Label, 0x50000000, 219, u"Capacity limit", {640, 405, 180, 25}},
      {1029, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0.0Ah", {820, 405, 80, 25}},
      {220, "Static", K::Label, 0x50000000, 220, u"Max motor current", {640, 440, 180, 25}},
      {1030, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0A", {820, 440, 80, 25}},
      {221, "Static", K::Label, 0x50000000, 221, u"Max BEC current", {640, 475, 180, 25}},
      {1031, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0A", {820, 475, 80, 25}},
      {222, "Static", K::Label, 0x50000000, 222, u"Max FET temperature", {640, 510, 180, 25}},
      {1032, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0\u00B0C", {820, 510, 80, 25}},
      {223, "Static", K::Label, 0x50000000, 223, u"Max. BEC temperature", {640, 545, 180, 25}},
      {1033, "EditCtrl", K::DigitEdit, 0x50812002, 0, u"0\u00B0C", {820, 545, 80, 25}},
      {1005, "Button", K::GroupBox, 0x50000007, 0, u"Firmware-Info", {710, 125, 200, 130}},
      {224, "Static", K::Label, 0x50000000, 0, u"WAVEPUCK", {720, 155, 120, 25}},
      {225, "Static", K::ValueLabel, 0x50000002, 0, u"0.0.0", {840, 155, 60, 25}},
      {226, "Static", K::Label, 0x50000000, 226, u"ESC bootloader", {720, 185, 120, 25}},
      {227, "Static", K::ValueLabel, 0x50000002, 0, u"0.0.0", {840, 185, 60, 25}},
      {228, "Static", K::Label, 0x50000000, 228, u"ESC", {720, 215, 120, 25}},
      {229, "Static", K::ValueLabel, 0x50000002, 0, u"0.0.0", {840, 215, 60, 25}},
      {1034, "Button", K::PushButton, 0x50010F01, 15100, u"Store adjustments", {710, 265, 200, 40}},
  };
  static_assert(std::size(expected) == kControlCount);

  const res::StringTable english(res::Language::English);
  const auto layout = controlLayout();
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ExpectedControl& e = expected[i];
    const ControlRow& row = layout[i];
    SCOPED_TRACE(::testing::Message() << "row " << i + 1 << ", id " << e.id);
    ASSERT_EQ(row.id, e.id);
    EXPECT_EQ(windowClassName(row.windowClass), e.className);
    EXPECT_EQ(row.kind, e.kind);
    EXPECT_EQ(hexWord(styleWord(row.kind)), hexWord(e.style));
    EXPECT_EQ(row.text.stringId, e.stringId);
    if (e.stringId == 0)
      EXPECT_EQ(std::u16string(row.text.literal), std::u16string(e.text));
    else
      EXPECT_EQ(resolveText(row.text, english), std::u16string(e.text));
    EXPECT_EQ((Rect{row.x, row.y, row.width, row.height}), e.rect);
    EXPECT_EQ(findControl(e.id), &row);
  }
  EXPECT_EQ(findControl(1035), nullptr);
  EXPECT_EQ(findControl(0), nullptr);
}

TEST(ControlLayout, SixtyTwoVisibleAfterTheBuild) {
  EXPECT_EQ(idsWhere([](const ControlRow& r) { return !isVisibleKind(r.kind); }),
            (std::vector<int>{1008, 202, 1025}));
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

std::u16string initialTextOf(int id, res::Language language) {
  const ControlRow* row = findControl(id);
  return row ? resolveText(row->text, res::StringTable(language)) : u"(missing)";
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
    EXPECT_EQ(initialTextOf(e.id, res::Language::English), e.english) << e.id;
    EXPECT_EQ(initialTextOf(e.id, res::Language::German), e.german) << e.id;
  }
}

TEST(ControlLayout, StringIdTextsAreCutAsA128UnitBufferHoldsThem) {
  const std::u16string text =
      resolveText(InitialText{{}, 20111}, res::StringTable(res::Language::English));
  EXPECT_EQ(text.size(), 127u);
  EXPECT_TRUE(text.starts_with(u"i) Connect the WAVEPUCK/TUNE-CUBE"));
}

std::vector<std::u16string> itemsOf(int listId, res::Language language) {
  std::vector<std::u16string> items;
  for (const InitialText& item : comboItems(listId))
    items.push_back(resolveText(item, res::StringTable(language)));
  return items;
}

TEST(ControlLayout, DropDownItemsPerLanguage) {
  using Items = std::vector<std::u16string>;
  EXPECT_EQ(itemsOf(1010, res::Language::English), (Items{u"NiMh/NiCd", u"LiPo", u"LiFePo"}));
  EXPECT_EQ(itemsOf(1010, res::Language::German), (Items{u"NiMh/NiCd", u"LiPo", u"LiFePo"}));
  EXPECT_EQ(itemsOf(1014, res::Language::English), (Items{u"Off", u"Governor", u"Governor Store"}));
  EXPECT_EQ(itemsOf(1014, res::Language::German), (Items{u"Aus", u"Governor", u"Governor Store"}));
  EXPECT_EQ(itemsOf(1018, res::Language::English),
            (Items{u"Off", u"Switching Brake", u"Proportional"}));
  EXPECT_EQ(itemsOf(1018, res::Language::German),
            (Items{u"Aus", u"Schaltbremse", u"Proportional"}));
  EXPECT_TRUE(comboItems(1006).empty());
}

}  // namespace
}  // namespace trimwerk::ui
