/*
 * Answers two questions about ProgramState: whether the window holds unstored changes, and what
 * settings form the connected ESC has.
 */
#include "link/program_state.h"

namespace trimwerk::link {

bool hasUnstoredChanges(const ProgramState& state) {
  if (!state.blockValid)
    return false;
  // Without an escBlock the ESC holds nothing valid, so any valid window block counts as unstored.
  return !state.escBlock || !params::sameBlockBytes(state.block, *state.escBlock);
}

settings::EscForm connectedEscForm(const ProgramState& state) {
  const std::uint32_t typeCode = state.session.escTypeCode();
  const std::uint16_t length =
      state.escBlock ? state.escBlock->blockLength()
                     : params::blockLengthKeptBy(typeCode, state.session.escFirmwareVersion());
  return {params::EscType::fromTypeCode(typeCode), length};
}

}  // namespace trimwerk::link
