/*
 * Gives the command line one call that stores the block and maps each store outcome to an exit
 * code.
 */
#include "cli/store_block.h"

#include "cli/exit_codes.h"

namespace trimwerk::cli {

link::StoreReport storeBlock(link::LinkContext& ctx) {
  return storeParameterBlock(ctx);
}

int exitCodeFor(link::StoreOutcome outcome) {
  switch (outcome) {
    case link::StoreOutcome::Stored:
      return kExitDone;
    case link::StoreOutcome::Refused:
    case link::StoreOutcome::BackupFailed:
      return kExitRefused;
    case link::StoreOutcome::WriteFailed:
      return kExitWriteFailed;
    case link::StoreOutcome::Mismatch:
      return kExitMismatch;
  }
  // Reached only for a value outside the listed outcomes, such as an integer cast to the enum; it
  // falls back to the write-failed code.
  return kExitWriteFailed;
}

}  // namespace trimwerk::cli
