/*
 * Holds the main window's child controls as one constant table and answers questions about it:
 * class names, style words, lookup by id, the text of a control, the items of the drop-down lists
 * and the pole-count up-down range. Every style predicate except isEditKind and isRightAligned
 * reads its bit out of styleWord, so changing a kind's word changes its visibility, tab stop or
 * grouping at once. findControl scans the table, and comboItems and poleCountUpDownRange pair a
 * row with its setting through settingOfControl. resolveText turns an InitialText into text in the
 * string table's language.
 */
#include "ui/control_layout.h"

#include <algorithm>

#include "res/text_id.h"
#include "settings/setting_texts.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {
namespace {

// Window style bits as the window system defines them.
constexpr std::uint32_t kWsVisible = 0x10000000;
// Masks tested against styleWord. Among all kinds only FirstRadio (0x50030009) has 0x00020000 set,
// so it alone starts a group; Radio (0x50010009) does not.
constexpr std::uint32_t kWsGroup = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
// DigitEdit (0x50812002) has this bit and TextEdit (0x50810002) does not, which is all that
// separates the two kinds.
constexpr std::uint32_t kEsNumber = 0x00002000;

using WC = WindowClass;
using K = ControlKind;

// A literal keeps the default id, which resolveText takes as the sign to use the literal;
// str(TextId{}) would therefore show an empty literal.
constexpr InitialText lit(std::u16string_view text) {
  return InitialText{text, {}};
}
constexpr InitialText str(res::TextId id) {
  return InitialText{{}, id};
}

// Rows are in creation order, and each group box comes before the controls drawn inside it.
// Because the array has exactly kControlCount elements, an extra row fails to compile, while a
// missing row leaves a trailing row of zeros with id 0.
constexpr std::array<ControlRow, kControlCount> kRows{{
    {1000, WC::Button, K::GroupBox, str(res::TextId::GeneralGroup), 10, 10, 280, 300},
    {200, WC::Static, K::Label, str(res::TextId::BecVoltage), 20, 40, 180, 25},
    {1006, WC::EditCtrl, K::DigitEdit, lit(u"0V"), 200, 40, 80, 25},
    {1007, WC::Button, K::CheckBox, lit(u""), 30, 90, 25, 25},
    {201, WC::Static, K::Label, str(res::TextId::ReverseRotation), 50, 95, 230, 25},
    {1008, WC::Button, K::HiddenCheckBox, lit(u""), 30, 120, 25, 25},
    {202, WC::Static, K::HiddenLabel, str(res::TextId::ForwardReverse), 50, 125, 230, 25},
    {1009, WC::Button, K::PushButton, str(res::TextId::LoadDefaults), 70, 260, 160, 25},
    {1001, WC::Button, K::GroupBox, str(res::TextId::BatteryGroup), 320, 10, 280, 300},
    {206, WC::Static, K::Label, str(res::TextId::BatteryType), 330, 40, 140, 25},
    {1010, WC::ComboBox, K::DropDownList, lit(u"BatteryType"), 470, 40, 120, 75},
    {207, WC::Static, K::Label, str(res::TextId::CutoffVoltagePerCell), 330, 75, 180, 25},
    {1011, WC::EditCtrl, K::TextEdit, lit(u"0.0 V"), 510, 75, 80, 25},
    {1012, WC::Button, K::CheckBox, lit(u""), 340, 120, 25, 25},
    {203, WC::Static, K::Label, str(res::TextId::UnderVoltageBehaviour), 360, 125, 220, 25},
    {208, WC::Static, K::Label, str(res::TextId::CapacityLimit), 330, 165, 180, 25},
    {1013, WC::EditCtrl, K::TextEdit, lit(u"0.0Ah"), 510, 165, 80, 25},
    {1002, WC::Button, K::GroupBox, str(res::TextId::GovernorGroup), 10, 340, 280, 300},
    {209, WC::Static, K::Label, str(res::TextId::GovernorType), 20, 370, 140, 25},
    {1014, WC::ComboBox, K::DropDownListWithStrings, lit(u"Type"), 160, 370, 120, 75},
    {210, WC::Static, K::Label, str(res::TextId::SpoolUpTime), 20, 430, 180, 25},
    {1015, WC::EditCtrl, K::DigitEdit, lit(u"0s"), 200, 430, 80, 25},
    {211, WC::Static, K::Label, str(res::TextId::PPart), 20, 465, 180, 25},
    {1016, WC::EditCtrl, K::DigitEdit, lit(u"4"), 200, 465, 80, 25},
    {212, WC::Static, K::Label, lit(settings::kRiCompLabel), 20, 500, 180, 25},
    {1017, WC::EditCtrl, K::DigitEdit, lit(u"4"), 200, 500, 80, 25},
    {1003, WC::Button, K::GroupBox, str(res::TextId::MotorGroup), 320, 340, 280, 300},
    {213, WC::Static, K::Label, str(res::TextId::BrakeType), 330, 370, 140, 25},
    {1018, WC::ComboBox, K::DropDownList, lit(u"Type"), 470, 370, 120, 75},
    {214, WC::Static, K::Label, str(res::TextId::PoleCount), 330, 410, 180, 25},
    {1019, WC::EditCtrl, K::DigitEdit, lit(u"2"), 520, 410, 70, 25},
    {1020, WC::UpDown, K::UpDown, lit(u"2"), 570, 410, 20, 25},
    {215, WC::Static, K::Label, str(res::TextId::GearRatio), 330, 445, 180, 25},
    {1021, WC::EditCtrl, K::TextEdit, lit(u"1:1"), 510, 445, 80, 25},
    {1022, WC::Button, K::FirstRadio, lit(u""), 340, 480, 25, 25},
    {204, WC::Static, K::Label, str(res::TextId::AutoTiming), 360, 485, 150, 25},
    {1023, WC::Button, K::Radio, lit(u""), 340, 505, 25, 25},
    {205, WC::Static, K::Label, str(res::TextId::FixTiming), 360, 510, 150, 25},
    {1024, WC::EditCtrl, K::DigitEdit, lit(u"0\u00B0"), 510, 505, 80, 25},
    {1025, WC::Button, K::HiddenCheckBox, str(res::TextId::SoftStart), 340, 530, 150, 25},
    {216, WC::Static, K::Label, lit(settings::kSlewRatePosLabel), 330, 565, 180, 25},
    {1026, WC::EditCtrl, K::DigitEdit, lit(u"200ms"), 510, 565, 80, 25},
    {217, WC::Static, K::Label, lit(settings::kSlewRateNegLabel), 330, 600, 180, 25},
    {1027, WC::EditCtrl, K::DigitEdit, lit(u"200ms"), 510, 600, 80, 25},
    {1004, WC::Button, K::GroupBox, str(res::TextId::WarningsGroup), 630, 340, 280, 300},
    {218, WC::Static, K::Label, str(res::TextId::BatteryCutoff), 640, 370, 180, 25},
    {1028, WC::EditCtrl, K::DigitEdit, lit(u"0V"), 820, 370, 80, 25},
    {219, WC::Static, K::Label, str(res::TextId::CapacityWarning), 640, 405, 180, 25},
    {1029, WC::EditCtrl, K::DigitEdit, lit(u"0.0Ah"), 820, 405, 80, 25},
    {220, WC::Static, K::Label, str(res::TextId::MaxMotorCurrent), 640, 440, 180, 25},
    {1030, WC::EditCtrl, K::DigitEdit, lit(u"0A"), 820, 440, 80, 25},
    {221, WC::Static, K::Label, str(res::TextId::MaxBecCurrent), 640, 475, 180, 25},
    {1031, WC::EditCtrl, K::DigitEdit, lit(u"0A"), 820, 475, 80, 25},
    {222, WC::Static, K::Label, str(res::TextId::MaxFetTemperature), 640, 510, 180, 25},
    {1032, WC::EditCtrl, K::DigitEdit, lit(u"0\u00B0C"), 820, 510, 80, 25},
    {223, WC::Static, K::Label, str(res::TextId::MaxBecTemperature), 640, 545, 180, 25},
    {1033, WC::EditCtrl, K::DigitEdit, lit(u"0\u00B0C"), 820, 545, 80, 25},
    {1005, WC::Button, K::GroupBox, lit(u"Firmware-Info"), 710, 125, 200, 130},
    {224, WC::Static, K::Label, lit(u"WAVEPUCK"), 720, 155, 120, 25},
    {225, WC::Static, K::ValueLabel, lit(u"0.0.0"), 840, 155, 60, 25},
    {226, WC::Static, K::Label, str(res::TextId::EscBootloader), 720, 185, 120, 25},
    {227, WC::Static, K::ValueLabel, lit(u"0.0.0"), 840, 185, 60, 25},
    {228, WC::Static, K::Label, str(res::TextId::Esc), 720, 215, 120, 25},
    {229, WC::Static, K::ValueLabel, lit(u"0.0.0"), 840, 215, 60, 25},
    {1034, WC::Button, K::PushButton, str(res::TextId::StoreAdjustments), 710, 265, 200, 40},
}};

}  // namespace

std::string_view windowClassName(WindowClass windowClass) {
  // Each enumerator has a case; the empty name after the switch is reached only by a value outside
  // the enum.
  switch (windowClass) {
    case WindowClass::Button:
      return "Button";
    case WindowClass::Static:
      return "Static";
    case WindowClass::ComboBox:
      return "ComboBox";
    case WindowClass::UpDown:
      return "msctls_updown32";
    case WindowClass::EditCtrl:
      return "EditCtrl";
  }
  return "";
}

std::uint32_t styleWord(ControlKind kind) {
  // CheckBox and DropDownList share the word 0x50010003, so the word alone does not tell the kind.
  // A value outside the enum gets 0, which makes every bit predicate false.
  switch (kind) {
    case K::GroupBox:
      return 0x50000007;
    case K::Label:
      return 0x50000000;
    case K::HiddenLabel:
      return 0x40000000;
    case K::ValueLabel:
      return 0x50000002;
    case K::DigitEdit:
      return 0x50812002;
    case K::TextEdit:
      return 0x50810002;
    case K::CheckBox:
      return 0x50010003;
    case K::HiddenCheckBox:
      return 0x40010003;
    case K::FirstRadio:
      return 0x50030009;
    case K::Radio:
      return 0x50010009;
    case K::PushButton:
      return 0x50010F01;
    case K::DropDownList:
      return 0x50010003;
    case K::DropDownListWithStrings:
      return 0x50010203;
    case K::UpDown:
      return 0x50800026;
  }
  return 0;
}

// HiddenLabel (0x40000000) and HiddenCheckBox (0x40010003) lack this bit, so they are built
// hidden; HiddenCheckBox still keeps the tab-stop bit.
bool isVisibleKind(ControlKind kind) {
  return (styleWord(kind) & kWsVisible) != 0;
}

bool isTabStop(ControlKind kind) {
  return (styleWord(kind) & kWsTabStop) != 0;
}

bool startsGroup(ControlKind kind) {
  return (styleWord(kind) & kWsGroup) != 0;
}

bool isEditKind(ControlKind kind) {
  return kind == K::DigitEdit || kind == K::TextEdit;
}

bool acceptsOnlyDigits(ControlKind kind) {
  // ES_NUMBER shares its bit with styles of other classes, so only edits are asked.
  return isEditKind(kind) && (styleWord(kind) & kEsNumber) != 0;
}

// Decided by kind rather than by the style word, so a change to styleWord does not move the
// alignment reported here.
bool isRightAligned(ControlKind kind) {
  return isEditKind(kind) || kind == K::ValueLabel;
}

std::span<const ControlRow, kControlCount> controlLayout() {
  return kRows;
}

const ControlRow* findControl(int id) {
  // A linear scan over the table that returns the first row with the id.
  const auto it = std::find_if(kRows.begin(), kRows.end(),
                               [id](const ControlRow& row) { return row.id == id; });
  return it == kRows.end() ? nullptr : &*it;
}

std::u16string resolveText(const InitialText& text, const res::StringTable& strings) {
  // Literal text is copied as it is; a string id is loaded cut to res::kLabelBufferUnits units.
  if (text.stringId == res::TextId{})
    return std::u16string(text.literal);
  return strings.load(text.stringId, res::kLabelBufferUnits);
}

std::vector<InitialText> comboItems(int listId) {
  std::vector<InitialText> items;
  // Returns an empty list for an unknown id, for a control that is not a combo box, and for a list
  // whose setting settingOfControl cannot find.
  const ControlRow* row = findControl(listId);
  if (!row || row->windowClass != WindowClass::ComboBox)
    return items;
  // Every family that has the list offers the same choices.
  if (const settings::Setting* setting = settingOfControl(listId, params::EscType{})) {
    for (const settings::Choice& choice : setting->choices)
      items.push_back(InitialText{choice.label.literal, choice.label.stringId});
  }
  return items;
}

UpDownRange poleCountUpDownRange() {
  // The families that have a pole count share its range.
  const params::EscType talon{params::kFamilyTalon, 0};
  const settings::Setting* setting = settingOfControl(kPoleCountUpDown.buddyId, talon);
  // Without a setting the range is {0, 0, 0, 1}: an empty range that steps by one.
  if (!setting)
    return {0, 0, 0, 1};
  const settings::Limits limits = settings::limitsFor(*setting, talon);
  // The position starts at the lowest count. For example, if the limits were 2 to 12 with evenOnly
  // set, the result would be {2, 12, 2, 2}; without evenOnly the step would be 1.
  return {limits.min, limits.max, limits.min, setting->evenOnly ? 2 : 1};
}

}  // namespace trimwerk::ui
