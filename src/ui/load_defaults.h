// The "Load defaults" command once its dialog has answered: which defaults routine the connected
// ESC calls for, and what the window shows afterwards.
#pragma once

#include "link/adapter_session.h"
#include "params/esc_parameter_block.h"
#include "params/model_defaults.h"
#include "ui/view_writes.h"

namespace trimwerk::ui {

using params::DefaultsRoutine;

// The routine for the ESC of `session` (params::defaultsRoutineFor of its type and firmware).
DefaultsRoutine defaultsRoutineFor(const link::AdapterSession& session);

struct LoadDefaultsOutcome {
  DefaultsRoutine routine = DefaultsRoutine::None;  // what ran on the block
  bool repopulated = false;                         // false only when the dialog gave no model type
  // To apply in order: the field populate, then the enabled state of the warning limits, which
  // follows the block's form that the defaults may have changed. Empty when nothing is repopulated.
  ViewWrites writes;
};

// Runs the command for `dialogResult`, the dialog's answer: 1 Sail plane, 2 Sports plane,
// 3 Helicopter, 4 RC Car; 0 when cancelled, -1 when the dialog could not be created. A result
// outside 1..4 changes neither the block nor the window. Otherwise the routine of
// defaultsRoutineFor runs with that model type (the extended one also with the ESC's size number),
// and the window is repopulated, also when no routine ran.
LoadDefaultsOutcome runLoadDefaults(int dialogResult, const link::AdapterSession& session,
                                    params::EscParameterBlock& block);

}  // namespace trimwerk::ui
