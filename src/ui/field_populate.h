// The field populate: the block's values written into the fields, lists, check boxes and radio
// buttons in their display formats, for the family of the connected ESC.
#pragma once

#include "link/adapter_session.h"
#include "params/esc_parameter_block.h"
#include "ui/view_writes.h"

namespace trimwerk::ui {

// The populate's writes, in order. ORCA writes its fifteen steps, TALON and VESTA Zev their
// twenty; a TALON block of the 92-byte form then also fills the six warning limits 1028 ... 1033
// as their editors show them. Any other family code (0 after a session reset) writes nothing, so
// the fields keep their texts. 1024 is enabled exactly while fixed timing is chosen.
ViewWrites fieldPopulateWrites(const link::AdapterSession& session,
                               const params::EscParameterBlock& block);

}  // namespace trimwerk::ui
