// Finding, opening and identifying the adapter, and keeping the session in step with the hardware:
// once at start-up and then on every device arrival and removal.
#pragma once

#include <optional>
#include <string>

#include "link/adapter_session.h"
#include "link/hid_transport.h"
#include "link/link_context.h"

namespace trimwerk::link {

// Empties the session, then opens the first HID interface in enumeration order whose attributes
// name an adapter (vendor kVendorId, product 1 or 2) and identifies it. Interfaces that the
// enumeration already names as something else (keyboards, security keys) are never opened.
// Returns 0 when the session is open and identified; -1 when the device list cannot be had
// (nothing open); -4 when no adapter is present; otherwise the identification's result, with the
// adapter left open in the session.
int connectAdapter(LinkContext& ctx);

// An adapter the enumeration names that could not be opened, and why.
struct UnopenedAdapter {
  enum class Reason { Denied, Busy };  // no permission; in use by another Trimwerk
  std::string path;
  Reason reason = Reason::Denied;
};

// As above. `unopened` receives the first interface that the enumeration names as an adapter but
// that could not be opened for lack of permission or because another Trimwerk uses it, so the
// user can be told why it was missed.
int connectAdapter(LinkContext& ctx, std::optional<UnopenedAdapter>& unopened);

// Reads report lengths, adapter mode and versions and, with an ESC present, the ESC descriptor and
// type record into the session. Returns 0 or the first failing CommandResult; -1 also when the
// report lengths cannot be read or lie outside 52..60 bytes.
int identifyAdapter(AdapterSession& session);

// How a connection attempt ended.
enum class ConnectionOutcome {
  Ready,            // the session is open and the block was read completely
  NoAdapter,        // no adapter present (or the device list could not be had)
  AdapterDenied,    // an adapter is present, but it could not be opened (busy, or not allowed)
  WrongMode,        // the adapter is in bootloader mode
  NoEsc,            // the adapter has no ready ESC
  ReadFailed,       // identification or the block read failed (reported; session closed)
  SettingsMissing,  // the ESC's settings are missing or damaged and nothing valid replaced them
                    // (the user was told; the session stays open for a restore or defaults)
};

// Connects and reads the block, telling the user when no ESC can be worked with: the start-up
// connection without the event registration (trimwerk-cli runs it once per command).
ConnectionOutcome connectAndRead(LinkContext& ctx);

// Registers for device events (the registration goes to state.notificationHandle; the referents
// of `ctx` must outlive it), connects and reads the block, and tells the user when no ESC can be
// worked with. When registration fails it shows the error and posts the quit message.
void startupConnect(LinkContext& ctx);

// Follows one device event: an arrival while no session is open connects (and, when it finds an
// adapter it may not open, says so once for that adapter); the removal of the open adapter closes
// the session. Returns 1 (both kinds of event are handled).
int onDeviceChange(LinkContext& ctx, const DeviceChange& change);

// Ends the event registration and empties the session.
void teardownLink(LinkContext& ctx);

}  // namespace trimwerk::link
