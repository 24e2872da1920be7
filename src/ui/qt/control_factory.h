// Builds the client area's 65 child controls by walking the layout table, in creation order
// (which is also the Tab order), each findable by its numeric id.
#pragma once

#include <QHash>
#include <QWidget>

#include "res/string_table.h"

namespace trimwerk::ui::qt {

// The numeric control id is the widget's "controlId" property; its object name is "control-<id>".
inline constexpr char kControlIdProperty[] = "controlId";

// Creates every control of the layout as a direct child of `window` and returns them by id.
// Hidden kinds are created hidden; list items are appended; the pole-count up-down is attached to
// its field, which it narrows by its own width as the platform's up-down does.
QHash<int, QWidget*> buildControls(QWidget* window, const res::StringTable& strings);

// The id a widget was built with; -1 for a widget that is no control.
int controlIdOf(const QObject* widget);

}  // namespace trimwerk::ui::qt
