// The writes that bring the window in line with the session and the block, as data: the view
// refresh and the field populate return them in the order they are made, and the Qt window applies
// them one by one. None of them is an edit of the block: applying them must not start a field
// editor.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace trimwerk::ui {

struct SetWindowTitle {
  std::u16string text;
  friend bool operator==(const SetWindowTitle&, const SetWindowTitle&) = default;
};

struct SetControlText {
  int controlId;
  std::u16string text;
  friend bool operator==(const SetControlText&, const SetControlText&) = default;
};

struct SetControlEnabled {
  int controlId;
  bool enabled;
  friend bool operator==(const SetControlEnabled&, const SetControlEnabled&) = default;
};

// The shown item of a drop-down list; sends no selection notification.
struct SetListSelection {
  int controlId;
  int index;
  friend bool operator==(const SetListSelection&, const SetListSelection&) = default;
};

// The state of a check box or radio button; sends no click notification.
struct SetCheckState {
  int controlId;
  bool checked;
  friend bool operator==(const SetCheckState&, const SetCheckState&) = default;
};

using ViewWrite = std::variant<SetWindowTitle, SetControlText, SetControlEnabled, SetListSelection,
                               SetCheckState>;
using ViewWrites = std::vector<ViewWrite>;

}  // namespace trimwerk::ui
