// Moving the settings block between the ESC's EEPROM and the program, and the one report that
// every failure on the way ends in.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "link/link_context.h"
#include "res/text_id.h"

namespace trimwerk::link {

// Both transfers move at most 48 bytes per command.
inline constexpr std::size_t kTransferChunkBytes = 48;
inline constexpr unsigned kTransferChunkUnits = 12;
inline constexpr std::uint8_t kChunkFill = 0xFF;  // behind the data of a short last chunk

// The pause after each successful command of a transfer.
inline constexpr std::chrono::milliseconds kTransferPause{20};

// The two forms the program knows, and so the only block lengths it reads or writes: an erased
// page announces 0xFFFF, a half-written one anything.
inline constexpr std::uint16_t kMaxBlockLength = 92;
bool isKnownBlockLength(std::uint16_t blockLength);

enum class EscReadOutcome {
  Complete,  // a block of a known form whose checksum matches
  Missing,   // the header announces no known form (an erased or half-written page)
  Damaged,   // a known form whose checksum does not match
  Failed,    // a command failed: reported, session closed
};

// Who takes the pause after a read's last command: the read itself, or its caller, who may first
// let the window show what was read (the pause waits for nothing the window needs).
enum class LastPause { Take, LeaveToCaller };

// Reads the ESC's settings page into `into` (cleared first): the header, then the rest of the
// announced form. A Missing header leaves only the header in `into`; nothing is reported then.
// A Failed read ends without the last pause whatever `last` says; any other outcome with it, or
// owing it to the caller.
EscReadOutcome readEscBlock(LinkContext& ctx, params::EscParameterBlock& into,
                            LastPause last = LastPause::Take);

// The pause after a transfer's last command, for a caller a read left it to.
void pauseAfterTransfer(const LinkContext& ctx);

// Reads the ESC's settings and decides what the window's block becomes (see settings_read.cpp):
// the ESC's settings, or the user's changes that were not stored, never silently replaced.
// Returns the blockLength the window now holds and must show (the field populate is due), or 0
// when the window's block did not change (a failure, reported; or settings missing or damaged
// and nothing valid chosen instead).
int readParameterBlock(LinkContext& ctx);

// The same, but where the ESC's block went straight into the window (no question, no message),
// the read's last pause is left to the caller (`lastPauseOwed`), to take once the window shows
// the block. Every other way takes it before anything else happens, as readParameterBlock does.
struct ParameterBlockRead {
  int blockLength = 0;
  bool lastPauseOwed = false;
};
ParameterBlockRead readParameterBlockBeforeLastPause(LinkContext& ctx);

struct EscWriteResult {
  bool written = false;  // every command succeeded
  // What ctx.afterBlockWritten had to tell after a complete write, for the caller to show after
  // its own messages. After a failure it has been shown already, after the failure report.
  std::optional<std::u16string> keepFailure;
};

// Writes `block` (its checksum already stored) to the ESC: the write step of the safe store
// (safe_store.h), which backs up before it and reads back after it. A failure has been reported
// (session closed). A block of a length the ESC cannot take is refused before the first command
// (the user is told; session and ESC stay as they were). After any command was sent,
// ctx.afterBlockWritten runs before the user is told how the write ended.
EscWriteResult writeEscBlock(LinkContext& ctx, const params::EscParameterBlock& block);

// Closes the session, refreshes the view and shows the two failure boxes: `textId`, with a detail
// line of `result` and `lastError` unless the result is -1, then CommunicationInterrupted.
void reportLinkFailure(LinkContext& ctx, int result, res::TextId captionId, res::TextId textId,
                       std::uint32_t lastError);

}  // namespace trimwerk::link
