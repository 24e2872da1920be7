#include "ui/control_names.h"

#include <algorithm>
#include <array>

#include "link/message_text.h"
#include "res/text_id.h"
#include "ui/control_layout.h"

namespace trimwerk::ui {
namespace {

struct NamedControl {
  int controlId;
  int labelId;              // the label beside it; 0: none
  res::TextId ownNameId;    // a name of its own where no label names it; {}: the control's text
  int groupId;              // the group whose title tells two equal labels apart; 0: none
};

// The labels stand left of their fields and lists and right of their check boxes and radio
// buttons. "Fix timing" belongs to its radio button; the angle field beside it has a name of its
// own. Both capacity limits read "Capacity limit" in English: their groups tell them apart.
constexpr std::array<NamedControl, 29> kNamed{{
    {1006, 200, {}, 0},
    {1007, 201, {}, 0},
    {1008, 202, {}, 0},
    {1009, 0, {}, 0},
    {1010, 206, {}, 0},
    {1011, 207, {}, 0},
    {1012, 203, {}, 0},
    {1013, 208, {}, 1001},
    {1014, 209, {}, 0},
    {1015, 210, {}, 0},
    {1016, 211, {}, 0},
    {1017, 212, {}, 0},
    {1018, 213, {}, 0},
    {1019, 214, {}, 0},
    {1020, 0, res::TextId::PoleCountUpDown, 0},
    {1021, 215, {}, 0},
    {1022, 204, {}, 0},
    {1023, 205, {}, 0},
    {1024, 0, res::TextId::FixTimingAngle, 0},
    {1025, 0, {}, 0},
    {1026, 216, {}, 0},
    {1027, 217, {}, 0},
    {1028, 218, {}, 0},
    {1029, 219, {}, 1004},
    {1030, 220, {}, 0},
    {1031, 221, {}, 0},
    {1032, 222, {}, 0},
    {1033, 223, {}, 0},
    {1034, 0, {}, 0},
}};

constexpr std::array<int, kNamed.size()> kNamedIds = [] {
  std::array<int, kNamed.size()> ids{};
  for (std::size_t i = 0; i < kNamed.size(); ++i)
    ids[i] = kNamed[i].controlId;
  return ids;
}();

constexpr std::array<FirmwareValue, 3> kFirmwareValues{{{225, 224}, {227, 226}, {229, 228}}};

const NamedControl* findNamed(int controlId) {
  const auto it = std::find_if(kNamed.begin(), kNamed.end(), [controlId](const NamedControl& n) {
    return n.controlId == controlId;
  });
  return it == kNamed.end() ? nullptr : &*it;
}

std::u16string textOfControl(int id, const res::StringTable& strings) {
  const ControlRow* row = findControl(id);
  return row ? resolveText(row->text, strings) : std::u16string();
}

}  // namespace

std::span<const int> namedControls() {
  return kNamedIds;
}

std::optional<int> labelOfControl(int controlId) {
  const NamedControl* named = findNamed(controlId);
  if (!named || named->labelId == 0)
    return std::nullopt;
  return named->labelId;
}

std::u16string accessibleName(int controlId, const res::StringTable& strings) {
  const NamedControl* named = findNamed(controlId);
  if (!named)
    return {};
  if (named->ownNameId != res::TextId{})
    return strings.load(named->ownNameId);
  const std::u16string name =
      textOfControl(named->labelId != 0 ? named->labelId : controlId, strings);
  if (named->groupId == 0)
    return name;
  const std::u16string group = textOfControl(named->groupId, strings);
  return link::formatText(strings.load(res::TextId::NameWithGroup),
                          {std::u16string_view(name), std::u16string_view(group)});
}

std::span<const FirmwareValue> firmwareValues() {
  return kFirmwareValues;
}

std::u16string firmwareValueName(std::u16string_view name, std::u16string_view version,
                                 const res::StringTable& strings) {
  return link::formatText(strings.load(res::TextId::Version), {name, version});
}

}  // namespace trimwerk::ui
