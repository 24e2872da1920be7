// The way back to settings an ESC held: which backup the window offers after a store that failed
// and for an ESC whose settings are missing or damaged, how it presents that backup before anything
// is written, and the file that keeps the window's own values when a backup replaces them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "link/link_context.h"
#include "link/safe_store.h"
#include "settings/backup_folder.h"

namespace trimwerk::link {

struct OfferedBackup {
  settings::BackupEntry entry;
  // The backup saved before a store of this run that failed; else the newest of the ESC type.
  bool beforeFailedStore = false;
};

// The backup offered for the connected ESC: exactly the one saved before the last store of this
// run that failed on an ESC of this type, while it can still be read (another ESC of the same
// type may have been stored since, and a clock may have been wrong); else the newest backup of the
// type in the order they were saved. Only a backup that fits the ESC (its type and block form,
// see connectedEscForm) is offered; nullopt when there is none.
std::optional<OfferedBackup> backupToOffer(const ProgramState& state);

// Presents `offered`: its full path and the time it was saved, then, when the window holds valid
// settings, every value in which it differs from the window's (both values), or that it holds the
// window's values, or that the window's settings are of another ESC type.
std::u16string describeOfferedBackup(const LinkContext& ctx, const OfferedBackup& offered);

// After a store that failed (write failed or read back otherwise): names the backup made just
// before it by its full path and, while the ESC is connected, asks whether to take exactly that
// file into the window (see below). A failed write closes the session: the backup is then only
// named, and offered when the ESC is read again. Without a backup (the ESC held no valid settings)
// it says that the values are still in the window. Returns true when the backup was taken into the
// window (refreshed and populated).
bool offerBackupAfterFailedStore(LinkContext& ctx, const StoreReport& report);

// Asks, after `text` (may be empty), whether `offered` replaces the window's values, which stay
// on Escape or close; shows how it differs first. Taken, the window's values are saved as an
// "-unsaved" file first (nothing is replaced when that fails, the user is told), the backup's
// block is the window's, ready to be stored, and a backup from before a failed store is not
// offered again. A backup with values outside the ranges is taken only when they are confirmed
// (see offeredBackupAccepted). Returns true when taken; the caller brings the fields in line.
bool offerBackupInPlaceOfWindowValues(LinkContext& ctx, std::u16string text,
                                      const OfferedBackup& offered);

// Whether `offered` may replace the window's values: true when every value lies within its
// family's ranges, or when the user, asked with the list of those outside, loads them all the
// same (as for a file that is opened). Every offer of a backup asks it before anything changes.
bool offeredBackupAccepted(LinkContext& ctx, const OfferedBackup& offered);

// Saves the window's block, which was not stored, as an "-unsaved" file of the ESC type it was
// made for, and returns its path. When it cannot be saved the user is told why and nullopt
// returned: the window keeps its block then.
std::optional<std::filesystem::path> saveWindowChanges(LinkContext& ctx);

}  // namespace trimwerk::link
