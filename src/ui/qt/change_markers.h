// Which controls show a value other than the ESC holds (as last read or stored), so that the
// window can mark them without touching the fields' own colours.
#pragma once

#include <QRect>
#include <vector>

#include "link/program_state.h"

namespace trimwerk::ui::qt {

// The input controls (fields, lists, check boxes, the timing radios) whose setting differs
// between the window's block and the ESC's; empty while the ESC's settings are not known.
std::vector<int> controlsDifferingFromEsc(const link::ProgramState& state);

// Where the marker of a control with `geometry` goes: a small square in the gap left of it.
QRect changeMarkerRect(const QRect& geometry);

}  // namespace trimwerk::ui::qt
