// The state the whole program works on: the window's settings block, what the ESC holds as last
// read, the one adapter session and the device-notification registration. main owns one; tests
// build as many as they like.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/adapter_session.h"
#include "link/hid_transport.h"
#include "params/esc_parameter_block.h"
#include "settings/file_fit.h"
#include "settings/settings_file.h"

namespace trimwerk::link {

struct ProgramState {
  // The block the window shows and edits, and what it belongs to.
  params::EscParameterBlock block;
  // True while `block` holds settings that can be stored: read from the ESC, restored, loaded as
  // defaults, or the user's own after a failed store. False at start and while the ESC's settings
  // are missing or damaged and nothing valid replaced them.
  bool blockValid = false;
  // True while the connected ESC's settings are missing or damaged and nothing valid replaced
  // them in the window: nothing can be stored, and the fields show no values.
  bool settingsMissing = false;
  // The ESC and adapter `block` was read from or edited for.
  settings::EscRecord blockEsc;
  settings::AdapterRecord blockAdapter;

  // The ESC's settings as last read (or verified after a store); nullopt when unknown or invalid.
  std::optional<params::EscParameterBlock> escBlock;

  AdapterSession session;
  std::unique_ptr<DeviceWatch> notificationHandle;  // null when not registered

  // Where backups go before every write; empty: no folder could be found.
  std::filesystem::path backupFolder;
  // The backup saved before the last store of this run that failed (the write, or the read-back
  // differed): the way back that the failure named. Offered again, exactly this file, when an
  // ESC of its type is found without valid settings; forgotten once it is taken into the window.
  std::filesystem::path failedStoreBackup;
  // The time stamps of backups; tests fix it.
  std::function<std::chrono::system_clock::time_point()> clock = [] {
    return std::chrono::system_clock::now();
  };
  // The adapter the user was last told could not be opened (for lack of permission, or in use by
  // another Trimwerk), so that later arrivals of other devices do not tell it again; forgotten
  // when that adapter is unplugged.
  std::optional<std::string> unopenedAdapterTold;
};

// The window holds settings that differ from what the ESC holds, or that the ESC does not hold at
// all: a store is due before they could be lost.
bool hasUnstoredChanges(const ProgramState& state);

// The connected ESC as a file must fit it: the session's type, and the form of the ESC's settings
// as last read, else (missing or damaged) the form its firmware keeps them in.
settings::EscForm connectedEscForm(const ProgramState& state);

}  // namespace trimwerk::link
