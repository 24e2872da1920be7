#include "cli/store_block.h"

#include "cli/exit_codes.h"

namespace trimwerk::cli {

StoreReport storeBlock(LinkContext& ctx) {
  return storeParameterBlock(ctx);
}

int exitCodeFor(StoreOutcome outcome) {
  switch (outcome) {
    case StoreOutcome::Stored:
      return kExitDone;
    case StoreOutcome::Refused:
    case StoreOutcome::BackupFailed:
      return kExitRefused;
    case StoreOutcome::WriteFailed:
      return kExitWriteFailed;
    case StoreOutcome::Mismatch:
      return kExitMismatch;
  }
  return kExitWriteFailed;
}

}  // namespace trimwerk::cli
