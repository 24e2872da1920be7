// Storing the window's block in the ESC the safe way: a backup of the ESC's settings as last read,
// the write sequence, then the block read back and compared byte for byte. Only an identical
// read-back counts as stored.
#pragma once

#include <filesystem>
#include <vector>

#include "link/link_context.h"
#include "settings/block_differences.h"

namespace trimwerk::link {

enum class StoreOutcome {
  Stored,        // written, read back identical; the success message was shown
  Refused,       // nothing sent: no session, or a block the ESC cannot take (the user was told)
  BackupFailed,  // nothing sent: the backup could not be saved (the user was told why)
  WriteFailed,   // a command of the write failed (reported; the ESC may hold an erased page), or
                 // ctx.afterBlockWritten could not keep what was written (its text was shown)
  Mismatch,      // written, but the read-back differs (the user was told what differs)
};

struct StoreReport {
  StoreOutcome outcome = StoreOutcome::Refused;
  std::filesystem::path backup;  // the backup that holds the settings from before the write
  std::vector<settings::Difference> mismatches;  // written against read back, for Mismatch
};

// Stores ctx.state.block (its checksum is stored first) in the ESC.
StoreReport storeParameterBlock(LinkContext& ctx);

}  // namespace trimwerk::link
