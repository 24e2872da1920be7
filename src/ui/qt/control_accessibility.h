// What assistive technology hears of the client area: each input control's accessible name and
// label buddy, its description (unit and allowed values, as its tooltip tells), and the firmware
// values read as "WAVEPUCK version 2.4". Nothing here changes what the window shows.
#pragma once

#include <QHash>
#include <QWidget>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"
#include "res/string_table.h"

namespace trimwerk::ui::qt {

// Names every input control and makes each label its control's buddy; once, after building.
void nameControls(const QHash<int, QWidget*>& controls, const res::StringTable& strings);

// Describes every input control for the connected ESC of `type` and the block; after each change.
void describeControls(const QHash<int, QWidget*>& controls, const params::EscParameterBlock& block,
                      params::EscType type, const res::StringTable& strings);

// Names the firmware values after what their labels show now; after each view refresh.
void nameFirmwareValues(const QHash<int, QWidget*>& controls, const res::StringTable& strings);

}  // namespace trimwerk::ui::qt
