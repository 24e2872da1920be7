// The view refresh: the window title, the firmware information box, which inputs are enabled and
// the family-dependent label 212, all from the session (and, for the warning limits, the block's
// form). The repaint that must follow at once, before any message box, is the Qt window's job: it
// applies the writes and then repaints the whole window, which also brings the grey or white
// label colours (labelIsGrey) in step.
#pragma once

#include <cstdint>
#include <string>

#include "link/adapter_session.h"
#include "params/esc_parameter_block.h"
#include "program_version.h"
#include "ui/view_writes.h"

namespace trimwerk::ui {

// A 32-bit version word as text: bits 8..15 and 0..7 joined by a point, behind bits 24..31 and a
// point when those are not zero (0x00000105 -> "1.5", 0x02000105 -> "2.1.5"). Bits 16..23 are
// never shown.
std::u16string versionText(std::uint32_t version);

// The adapter's version word as the window shows it: adapters report it one byte up, which a zero
// low byte shows (0x00020100 -> "2.1").
std::u16string adapterVersionText(std::uint32_t version);

// escFirmwareVersion as the window shows it; "----------" for an ESC that reports none (0xFFFF).
std::u16string escFirmwareVersionText(std::uint16_t version);

// The title: "Trimwerk (Version 01.01.00): Verbunden mit <family> <size>" while a session is open,
// "... : Nicht verbunden" otherwise.
std::u16string windowTitle(const link::AdapterSession& session);

// The six warning limits 1028 ... 1033 can be edited: a TALON whose descriptor revision is at
// least 1025, and a block that has the 92-byte form and so holds them.
bool warningLimitsEnabled(const link::AdapterSession& session,
                          const params::EscParameterBlock& block);

// The enabled state of the six warning limit fields, in id order. "Load defaults" applies them
// after its field populate, as the defaults may change the block's form.
ViewWrites warningLimitEnableWrites(const link::AdapterSession& session,
                                    const params::EscParameterBlock& block);

// The view refresh's writes, in order: 1034 enabled, the title, the adapter name (224, only while
// open) and the three version texts (225, 227, 229), then the enabled state of 1006 ... 1033 in
// id order with label 212 set between 1017 and 1018.
//
// `settingsValid` false: the ESC's settings are missing or damaged and the window holds nothing
// valid for it. Then only "Load defaults" is enabled, "Store adjustments" is not, and the edit
// fields are emptied, so that no value shows that the ESC does not hold.
ViewWrites viewRefreshWrites(const link::AdapterSession& session,
                             const params::EscParameterBlock& block, bool settingsValid = true);

}  // namespace trimwerk::ui
