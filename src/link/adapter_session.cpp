/*
 * Reads the ESC's version and type words little-endian from the raw descriptor and type record
 * bytes in the session, and empties a session by assigning a default one.
 */
#include "link/adapter_session.h"

#include "params/little_endian.h"

namespace trimwerk::link {

// Each offset plus its word size fits inside its fixed array: 2+2 and 4+2 of 32 here, 0+4 and 4+4
// of 40 below.
std::uint16_t AdapterSession::descriptorRevision() const {
  return params::readU16(escDescriptor, 2).value();
}
std::uint16_t AdapterSession::escFirmwareVersion() const {
  return params::readU16(escDescriptor, 4).value();
}
std::uint32_t AdapterSession::escTypeCode() const {
  return params::readU32(escTypeRecord, 0).value();
}
std::uint32_t AdapterSession::escBootloaderVersion() const {
  return params::readU32(escTypeRecord, 4).value();
}

void resetSession(AdapterSession& session) {
  // Moving the fresh record in closes the old device handle.
  session = AdapterSession{};
}

}  // namespace trimwerk::link
