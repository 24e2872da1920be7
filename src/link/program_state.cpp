#include "link/program_state.h"

namespace trimwerk::link {

bool hasUnstoredChanges(const ProgramState& state) {
  if (!state.blockValid)
    return false;
  return !state.escBlock || !params::sameBlockBytes(state.block, *state.escBlock);
}

}  // namespace trimwerk::link
