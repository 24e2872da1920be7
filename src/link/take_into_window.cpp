/*
 * Makes a block the window's and records the ESC and adapter it belongs to. Both overloads end in
 * take, which clears settingsMissing and reports whether it was set before.
 */
#include "link/take_into_window.h"

#include "link/settings_snapshot.h"

namespace trimwerk::link {
namespace {

bool take(ProgramState& state, const params::EscParameterBlock& block,
          const settings::EscRecord& esc, const settings::AdapterRecord& adapter) {
  const bool wasMissing = state.settingsMissing;
  state.block = block;
  state.blockValid = true;
  state.settingsMissing = false;
  state.blockEsc = esc;
  state.blockAdapter = adapter;
  return wasMissing;
}

}  // namespace

bool takeIntoWindow(ProgramState& state, const params::EscParameterBlock& block) {
  const settings::SettingsFile records = settingsSnapshot(state.session, block, state.clock());
  return take(state, block, records.esc, records.adapter);
}

// With the session closed there is nothing to describe the ESC from, so the file's own records
// stay with its block.
bool takeIntoWindow(ProgramState& state, const settings::SettingsFile& file) {
  if (state.session.isOpen())
    return takeIntoWindow(state, file.block);
  return take(state, file.block, file.esc, file.adapter);
}

}  // namespace trimwerk::link
