#include "link/program_state.h"

#include <algorithm>

namespace trimwerk::link {

bool sameBlockBytes(const params::EscParameterBlock& a, const params::EscParameterBlock& b) {
  if (a.blockLength() != b.blockLength())
    return false;
  const std::size_t length =
      std::min<std::size_t>(a.blockLength(), params::EscParameterBlock::kCapacity);
  return std::equal(a.bytes().begin(), a.bytes().begin() + length, b.bytes().begin());
}

bool hasUnstoredChanges(const ProgramState& state) {
  if (!state.blockValid)
    return false;
  return !state.escBlock || !sameBlockBytes(state.block, *state.escBlock);
}

}  // namespace trimwerk::link
