/*
 * Builds the settings file that backups and saved changes are written from: the block's form
 * bytes, the program's name and version, and what the session reports of the ESC and adapter. The
 * checksum flag is worked out from the copied bytes, so a block whose checksum does not match is
 * recorded as such.
 */
#include "link/settings_snapshot.h"

#include "params/checksum.h"
#include "program_version.h"

namespace trimwerk::link {

// Any id other than kProductWavepuck, zero included, gets the second name.
const char* adapterProductName(std::uint16_t productId) {
  return productId == kProductWavepuck ? "WAVEPUCK" : "TUNE-CUBE";
}

settings::SettingsFile settingsSnapshot(const AdapterSession& session,
                                        const params::EscParameterBlock& block,
                                        std::chrono::system_clock::time_point savedAt) {
  settings::SettingsFile file;
  file.savedAt = settings::savedAtText(savedAt);
  file.programName = kProgramName;
  file.programVersion = kProgramVersion;
  file.esc.escTypeCode = session.escTypeCode();
  file.esc.escFirmwareVersion = session.escFirmwareVersion();
  file.esc.descriptorRevision = session.descriptorRevision();
  file.esc.escBootloaderVersion = session.escBootloaderVersion();
  file.esc.descriptor = session.escDescriptor;
  file.esc.typeRecord = session.escTypeRecord;
  file.adapter.productName = adapterProductName(session.productId);
  file.adapter.version = session.adapter.adapterVersion;
  // Only the bytes of the block's form belong to it.
  file.block = params::EscParameterBlock{};
  std::ranges::copy(block.formBytes(), file.block.bytes().begin());
  file.checksumValid = checksumMatches(file.block);
  return file;
}

}  // namespace trimwerk::link
