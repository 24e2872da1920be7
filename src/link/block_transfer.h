// Moving the settings block between the ESC's EEPROM and the program, and the one report that
// every failure on the way ends in.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "link/link_context.h"

namespace trimwerk {

// Both transfers move at most 48 bytes per command.
inline constexpr std::size_t kTransferChunkBytes = 48;
inline constexpr unsigned kTransferChunkUnits = 12;
inline constexpr std::uint8_t kChunkFill = 0xFF;  // behind the data of a short last chunk

// The pause after each successful command of a transfer.
inline constexpr std::chrono::milliseconds kTransferPause{20};

// Block lengths the transfers accept: the read refuses a header outside 4..92; the write also
// refuses a length that is not whole 4-byte units, whose last bytes the ESC would never get.
inline constexpr std::uint16_t kMinBlockLength = 4;
inline constexpr std::uint16_t kMaxBlockLength = 92;
bool isReadableBlockLength(std::uint16_t blockLength);
bool isWritableBlockLength(std::uint16_t blockLength);

// Fills ctx.state.block from the ESC. Returns the block's blockLength after a complete read and 0
// after a failure, which has then been reported (and the session closed). A failed read keeps
// what arrived before the failure; a refused header leaves the block as it was.
int readParameterBlock(LinkContext& ctx);

// Writes ctx.state.block (its checksum already stored) to the ESC and confirms it to the user.
// Returns the blockLength written, or 0 after a failure (reported, session closed) or when the
// block's length cannot be written (the user is told; session and block stay as they were).
int writeParameterBlock(LinkContext& ctx);

// Closes the session, refreshes the view and shows the two failure boxes: `textId`, with a detail
// line of `result` and `lastError` unless the result is -1, then text 20009.
void reportLinkFailure(LinkContext& ctx, int result, std::uint16_t captionId, std::uint16_t textId,
                       std::uint32_t lastError);

}  // namespace trimwerk
