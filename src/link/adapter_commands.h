// The nine adapter commands. Each writes one output report, reads one input report, judges the
// reply and returns a CommandResult; none keeps state, opens or closes the session, or shows
// anything. Reply data goes only to the caller's destination, and only on result 0. Input reports
// that wait before a command is written answer no command of this one and are dropped; an answer
// shorter than what its command reads counts as not read (-3).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "link/adapter_identity.h"
#include "link/adapter_protocol.h"
#include "link/adapter_session.h"
#include "link/hid_transport.h"

namespace trimwerk::link {

// CommandResult values. Any other value is an error code the adapter sent in an error reply.
inline constexpr int kCommandOk = 0;
inline constexpr int kNoAdapter = -1;  // nothing open, or arguments refused: nothing was sent
inline constexpr int kReportNotWritten = -2;
inline constexpr int kReportNotRead = -3;     // read failed or timed out
inline constexpr int kNoAdapterPresent = -4;  // connect only: no adapter among the HID devices
// An error reply whose error code is 0: the adapter refused the command without naming why.
inline constexpr int kErrorReplyWithoutCode = -5;
inline constexpr int kFlagMismatch = 1627;  // the adapter did not echo the flag

// An adapter that does not answer within this time counts as a failed read.
inline constexpr std::chrono::milliseconds kReadTimeout{5000};

// EraseEepromPage gives the ESC this long between the command and its answer.
inline constexpr std::chrono::milliseconds kEraseWait{1000};

// GetAdapterInfo's reply.
using AdapterInfo = AdapterIdentity;

// Every reply a command reads lies inside the shortest report the link accepts.
static_assert(kReplyDataOffset + kEscTypeRecordSize <= kMinReportLength);

using AdapterFlashInfo = std::array<std::uint32_t, kAdapterFlashInfoWords>;

// The adapter's mode and status words. Every reply that was read is taken, whatever its status.
int getAdapterInfo(AdapterSession& session, AdapterInfo& info);

// The three information words from the adapter's flash. A report that cannot be written gives -1.
int readAdapterFlash(AdapterSession& session, AdapterFlashInfo& words);

// Sets (non-zero flag) or releases (0) the adapter's system lock; judged by the echo alone.
int systemLock(AdapterSession& session, int flag);

// Sends `units` 4-byte units of `chunk` to the ESC's write position. The chunk (at most 56 bytes)
// goes into the report as far as it reaches; more than 14 units, a longer chunk, or more units
// than the output report carries after its 4-byte head give -1 and send nothing.
int writeDataBlock(AdapterSession& session, std::span<const std::uint8_t> chunk, unsigned units);

// Reads `length` bytes of the ESC's EEPROM at `address` into the start of `destination`. A length
// beyond the reply (input report length - 4) or the destination gives -1 and sends nothing.
int readEeprom(AdapterSession& session, std::uint32_t address, std::uint32_t length,
               std::span<std::uint8_t> destination);

// Erases the ESC's settings page; waits kEraseWait through `pause` between command and answer.
int eraseEepromPage(AdapterSession& session, const PauseFunction& pause);

// Points the ESC's write position at the start of the settings page. When `returnedWord` is given
// it receives the word of reply bytes 4..7.
int assignWriteAddress(AdapterSession& session, std::uint32_t* returnedWord = nullptr);

// Lifts (0) or restores (non-zero) the ESC's write protection; judged by status, then echo.
int flashWriteProtect(AdapterSession& session, int flag);

// The ESC's 40-byte type record.
int readEscType(AdapterSession& session, std::span<std::uint8_t, kEscTypeRecordSize> destination);

}  // namespace trimwerk::link
