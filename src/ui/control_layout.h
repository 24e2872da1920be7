// The client area's 65 child controls as data: id, window class, kind, initial text and
// rectangle of each, in creation order, plus the items of the three drop-down lists and the
// set-up of the pole-count up-down, both read from the settings table. The Qt window builds itself
// by walking this table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "res/string_table.h"

namespace trimwerk::ui {

enum class WindowClass { Button, Static, ComboBox, UpDown, EditCtrl };

// The class name as the window system knows it: "Button", "Static", "ComboBox",
// "msctls_updown32", "EditCtrl".
std::string_view windowClassName(WindowClass windowClass);

enum class ControlKind {
  GroupBox,
  Label,
  HiddenLabel,
  ValueLabel,  // right-aligned static text
  DigitEdit,   // accepts only digits at the keyboard
  TextEdit,
  CheckBox,
  HiddenCheckBox,
  FirstRadio,  // starts a radio group
  Radio,
  PushButton,
  DropDownList,
  DropDownListWithStrings,
  UpDown,
};

// The complete window style word a control of this kind is created with (0x50812002 for a digit
// edit, and so on).
std::uint32_t styleWord(ControlKind kind);

// Style bits the rest of the window cares about, read from the style word.
bool isVisibleKind(ControlKind kind);      // WS_VISIBLE: shown once built
bool isTabStop(ControlKind kind);          // WS_TABSTOP: Tab stops on it
bool startsGroup(ControlKind kind);        // WS_GROUP: first of a radio group
bool acceptsOnlyDigits(ControlKind kind);  // ES_NUMBER edit
bool isRightAligned(ControlKind kind);     // ES_RIGHT / SS_RIGHT
bool isEditKind(ControlKind kind);         // a field with a field editor

// A literal (the same in every language) or a string id, loaded into a 128-unit buffer.
struct InitialText {
  std::u16string_view literal;
  res::TextId stringId{};  // {}: use `literal`
};

struct ControlRow {
  int id;
  WindowClass windowClass;
  ControlKind kind;
  InitialText text;
  int x;
  int y;
  int width;
  int height;
};

inline constexpr std::size_t kControlCount = 65;

// Every control in creation order. The table is static; the span stays valid for the whole run.
std::span<const ControlRow, kControlCount> controlLayout();

// The row of `id`, or null when no control has that id.
const ControlRow* findControl(int id);

// The text `text` stands for in `strings`' language (a string id is cut as a 128-unit buffer
// would hold it).
std::u16string resolveText(const InitialText& text, const res::StringTable& strings);

// The items of drop-down list 1010, 1014 or 1018, index 0 first: the choices of the setting the
// list shows, with their labels. Empty for any other id.
std::vector<InitialText> comboItems(int listId);

// The up-down control 1020: buddy field and the one acceleration step.
struct UpDownSetup {
  int upDownId;
  int buddyId;
  int accelerationSeconds;
};
inline constexpr UpDownSetup kPoleCountUpDown{1020, 1019, 2};

// The up-down's range, start position and step: the range of the pole count, which it steps
// from one even count to the next, starting at the lowest.
struct UpDownRange {
  int lower;
  int upper;
  int position;
  int increment;
};
UpDownRange poleCountUpDownRange();

// The button that Enter in any edit field moves the focus to ("Store adjustments"), which makes
// the field lose the focus and so runs its field editor without storing.
inline constexpr int kEnterKeyFocusTarget = 1034;

}  // namespace trimwerk::ui
