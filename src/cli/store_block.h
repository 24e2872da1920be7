// The one way trimwerk-cli stores a block in the ESC: the link's safe store (a backup of the
// settings as last read, the write, the read-back compared byte for byte).
#pragma once

#include "link/link_context.h"
#include "link/safe_store.h"

namespace trimwerk::cli {

link::StoreReport storeBlock(link::LinkContext& ctx);

// The exit code for a store's outcome.
int exitCodeFor(link::StoreOutcome outcome);

}  // namespace trimwerk::cli
