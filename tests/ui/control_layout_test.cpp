#include "ui/control_layout.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "res/text_id.h"
#include "settings/number_text.h"
#include "settings/setting_table.h"
#include "ui/field_bindings.h"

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

Rect rectOf(const ControlRow& row) {
  return Rect{row.x, row.y, row.width, row.height};
}

Rect rectOf(int id) {
  const ControlRow* row = findControl(id);
  return row ? rectOf(*row) : Rect{};
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The rectangle two rectangles share; zero width or height when they only touch or are apart.
Rect overlapOf(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::string hexWord(std::uint32_t word) {
  return "0x" + settings::hexDigits(word, 0);
}

bool isList(K kind) {
  return kind == K::DropDownList || kind == K::DropDownListWithStrings;
}

bool isGroupBox(K kind) {
  return kind == K::GroupBox;
}

bool isLabelKind(K kind) {
  return kind == K::Label || kind == K::HiddenLabel || kind == K::ValueLabel;
}

// Each kind's complete style word and the class its controls are made of.
TEST(ControlLayout, EachKindHasItsStyleWordAndClass) {
  const struct {
    K kind;
    std::uint32_t style;
    std::string_view className;
  } kinds[] = {
      {K::GroupBox, 0x50000007, "Button"},
      {K::Label, 0x50000000, "Static"},
      {K::HiddenLabel, 0x40000000, "Static"},
      {K::ValueLabel, 0x50000002, "Static"},
      {K::DigitEdit, 0x50812002, "EditCtrl"},
      {K::TextEdit, 0x50810002, "EditCtrl"},
      {K::CheckBox, 0x50010003, "Button"},
      {K::HiddenCheckBox, 0x40010003, "Button"},
      {K::FirstRadio, 0x50030009, "Button"},
      {K::Radio, 0x50010009, "Button"},
      {K::PushButton, 0x50010F01, "Button"},
      {K::DropDownList, 0x50010003, "ComboBox"},
      {K::DropDownListWithStrings, 0x50010203, "ComboBox"},
      {K::UpDown, 0x50800026, "msctls_updown32"},
  };
  for (const auto& k : kinds)
    EXPECT_EQ(hexWord(styleWord(k.kind)), hexWord(k.style)) << static_cast<int>(k.kind);
  for (const ControlRow& row : controlLayout()) {
    const auto it = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&row](const auto& k) { return k.kind == row.kind; });
    ASSERT_NE(it, std::end(kinds)) << row.id;
    EXPECT_EQ(windowClassName(row.windowClass), it->className) << row.id;
  }
}

// Group boxes 1000 to 1005, labels 200 to 229, inputs 1006 to 1034: each id once, each in the
// range of its kind, and each found by its id.
TEST(ControlLayout, IdsAreTheFixedRangesEachOnce) {
  std::set<int> ids;
  for (const ControlRow& row : controlLayout()) {
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
    EXPECT_EQ(findControl(row.id), &row) << row.id;
    if (row.id >= 1000 && row.id <= 1005)
      EXPECT_TRUE(isGroupBox(row.kind)) << row.id;
    else if (row.id >= 200 && row.id <= 229)
      EXPECT_TRUE(isLabelKind(row.kind)) << row.id;
    else if (row.id >= 1006 && row.id <= 1034)
      EXPECT_FALSE(isGroupBox(row.kind) || isLabelKind(row.kind)) << row.id;
    else
      ADD_FAILURE() << "id " << row.id << " outside the fixed ranges";
  }
  EXPECT_EQ(ids.size(), 6u + 30u + 29u);
  EXPECT_EQ(findControl(1035), nullptr);
  EXPECT_EQ(findControl(0), nullptr);
}

// A few rows as the layout table gives them, with their place in the creation order: one of each
// kind, and the rows whose text, size or place is unlike their neighbours'.
TEST(ControlLayout, SpotRows) {
  const struct {
    std::size_t position;  // 1 is created first
    int id;
    K kind;
    res::TextId stringId;
    std::u16string_view text;
    Rect rect;
  } rows[] = {
      {1, 1000, K::GroupBox, res::TextId::GeneralGroup, u"General", {10, 10, 280, 300}},
      {2, 200, K::Label, res::TextId::BecVoltage, u"BEC voltage", {20, 40, 180, 25}},
      {3, 1006, K::DigitEdit, {}, u"0V", {200, 40, 80, 25}},
      {6, 1008, K::HiddenCheckBox, {}, u"", {30, 120, 25, 25}},
      {7, 202, K::HiddenLabel, res::TextId::ForwardReverse, u"Forward/Reverse", {50, 125, 230, 25}},
      {11, 1010, K::DropDownList, {}, u"BatteryType", {470, 40, 120, 75}},
      {13, 1011, K::TextEdit, {}, u"0.0 V", {510, 75, 80, 25}},
      {20, 1014, K::DropDownListWithStrings, {}, u"Type", {160, 370, 120, 75}},
      {25, 212, K::Label, {}, u"Ri.-Comp.", {20, 500, 180, 25}},
      {31, 1019, K::DigitEdit, {}, u"2", {520, 410, 70, 25}},
      {32, 1020, K::UpDown, {}, u"2", {570, 410, 20, 25}},
      {35, 1022, K::FirstRadio, {}, u"", {340, 480, 25, 25}},
      {37, 1023, K::Radio, {}, u"", {340, 505, 25, 25}},
      {40, 1025, K::HiddenCheckBox, res::TextId::SoftStart, u"Soft start", {340, 530, 150, 25}},
      {49, 1029, K::DigitEdit, {}, u"0.0Ah", {820, 405, 80, 25}},
      {58, 1005, K::GroupBox, {}, u"Firmware-Info", {710, 125, 200, 130}},
      {60, 225, K::ValueLabel, {}, u"0.0.0", {840, 155, 60, 25}},
      {65,
       1034,
       K::PushButton,
       res::TextId::StoreAdjustments,
       u"Store adjustments",
       {710, 265, 200, 40}},
  };
  const res::StringTable english(res::Language::English);
  const auto layout = controlLayout();
  for (const auto& e : rows) {
    SCOPED_TRACE(::testing::Message() << "row " << e.position << ", id " << e.id);
    ASSERT_LE(e.position, layout.size());
    const ControlRow& row = layout[e.position - 1];
    EXPECT_EQ(row.id, e.id);
    EXPECT_EQ(row.kind, e.kind);
    EXPECT_EQ(row.text.stringId, e.stringId);
    EXPECT_EQ(resolveText(row.text, english), std::u16string(e.text));
    EXPECT_EQ(rectOf(row), e.rect);
  }
}

// Every binding names a control of the kind its role needs and a setting of the kind that control
// shows; and every edit field, list, check box and radio button of the window has a binding.
TEST(ControlLayout, EveryBindingPointsToAControlOfItsKind) {
  auto kindsFor = [](ControlRole role) -> std::vector<K> {
    switch (role) {
      case ControlRole::Field:
        return {K::DigitEdit, K::TextEdit};
      case ControlRole::List:
        return {K::DropDownList, K::DropDownListWithStrings};
      case ControlRole::CheckBox:
        return {K::CheckBox, K::HiddenCheckBox};
      case ControlRole::AutoTimingRadio:
        return {K::FirstRadio};
      case ControlRole::FixTimingRadio:
        return {K::Radio};
    }
    return {};
  };
  auto settingKindsFor = [](ControlRole role) -> std::vector<settings::ValueKind> {
    switch (role) {
      case ControlRole::Field:
        return {settings::ValueKind::Integer, settings::ValueKind::Decimal};
      case ControlRole::CheckBox:
        return {settings::ValueKind::OnOff};
      case ControlRole::List:
      case ControlRole::AutoTimingRadio:
      case ControlRole::FixTimingRadio:
        return {settings::ValueKind::Choice};
    }
    return {};
  };
  std::set<int> bound;
  for (const ControlBinding& binding : controlBindings()) {
    SCOPED_TRACE(::testing::Message() << binding.controlId << " " << binding.key);
    const ControlRow* row = findControl(binding.controlId);
    ASSERT_NE(row, nullptr);
    const std::vector<K> kinds = kindsFor(binding.role);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), row->kind), kinds.end())
        << "kind " << static_cast<int>(row->kind);
    const settings::Setting* setting = settings::findSetting(binding.key);
    ASSERT_NE(setting, nullptr) << "no such setting";
    const std::vector<settings::ValueKind> settingKinds = settingKindsFor(binding.role);
    EXPECT_NE(std::find(settingKinds.begin(), settingKinds.end(), setting->kind),
              settingKinds.end());
    bound.insert(binding.controlId);
  }
  for (const ControlRow& row : controlLayout()) {
    const bool input = isEditKind(row.kind) || isList(row.kind) || row.kind == K::CheckBox ||
                       row.kind == K::HiddenCheckBox || row.kind == K::FirstRadio ||
                       row.kind == K::Radio;
    EXPECT_EQ(bound.count(row.id), input ? 1u : 0u) << row.id;
  }
}

// What the user sees never lies on top of something else. A closed list is as high as an edit
// field (the rest of its height is the list dropped down); group boxes are frames around others.
// Two overlaps are meant: a 25-pixel check box or radio button reaches 5 pixels under the left
// end of the label beside it, and the up-down sits at its buddy's right end, which the window
// system narrows by the up-down's width.
TEST(ControlLayout, NoTwoVisibleControlsOverlap) {
  constexpr int kClosedListHeight = 25;
  constexpr int kBoxReachUnderLabel = 5;
  auto shownRect = [](const ControlRow& row) {
    Rect rect = rectOf(row);
    if (isList(row.kind))
      rect.h = kClosedListHeight;
    return rect;
  };
  auto isBox = [](K kind) {
    return kind == K::CheckBox || kind == K::FirstRadio || kind == K::Radio;
  };
  const auto layout = controlLayout();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.size(); ++j) {
      const ControlRow& a = layout[i];
      const ControlRow& b = layout[j];
      if (!isVisibleKind(a.kind) || !isVisibleKind(b.kind) ||
          isGroupBox(a.kind) != isGroupBox(b.kind))
        continue;
      const Rect shared = overlapOf(shownRect(a), shownRect(b));
      if (shared.w == 0 || shared.h == 0)
        continue;
      const ControlRow& left = a.x <= b.x ? a : b;
      const ControlRow& right = a.x <= b.x ? b : a;
      const bool boxUnderLabel = isBox(left.kind) && left.width == 25 && right.kind == K::Label &&
                                 right.x > left.x && shared.w <= kBoxReachUnderLabel;
      const bool upDownOnBuddy = left.id == kPoleCountUpDown.buddyId &&
                                 right.id == kPoleCountUpDown.upDownId &&
                                 right.x + right.width == left.x + left.width && right.y == left.y;
      EXPECT_TRUE(boxUnderLabel || upDownOnBuddy) << a.id << " and " << b.id << " overlap";
    }
  }
}

// The window's client area is 920 x 648 pixels.
TEST(ControlLayout, EveryControlLiesWithinTheClientArea) {
  for (const ControlRow& row : controlLayout())
    EXPECT_TRUE(inside(rectOf(row), Rect{0, 0, 920, 648})) << row.id;
}

// A control created before the group box around it would lie under the box, which would take its
// clicks.
TEST(ControlLayout, EachGroupBoxIsCreatedBeforeTheControlsInIt) {
  const auto layout = controlLayout();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    for (std::size_t j = 0; j < layout.size(); ++j) {
      if (isGroupBox(layout[j].kind) && !isGroupBox(layout[i].kind) &&
          inside(rectOf(layout[i]), rectOf(layout[j]))) {
        EXPECT_LT(j, i) << layout[i].id << " in " << layout[j].id;
      }
    }
  }
}

// Every string id a control or a list item starts with has a text in both languages.
TEST(ControlLayout, EveryStringIdHasATextInBothLanguages) {
  std::vector<res::TextId> ids;
  for (const ControlRow& row : controlLayout())
    if (row.text.stringId != res::TextId{})
      ids.push_back(row.text.stringId);
  for (int list : {1010, 1014, 1018})
    for (const InitialText& item : comboItems(list))
      if (item.stringId != res::TextId{})
        ids.push_back(item.stringId);
  ASSERT_FALSE(ids.empty());
  for (res::TextId id : ids) {
    EXPECT_FALSE(res::lookupString(res::Language::English, id).empty()) << res::number(id);
    EXPECT_FALSE(res::lookupString(res::Language::German, id).empty()) << res::number(id);
  }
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
  const std::u16string text = resolveText(InitialText{{}, res::TextId::ConnectAdapterSteps},
                                          res::StringTable(res::Language::English));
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
