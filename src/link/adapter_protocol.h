// The wire format shared by the adapter and the program: report IDs, byte positions, command codes
// and the fixed words some commands carry. Output report 1 carries a command, input report 2 the
// adapter's answer; multi-byte fields are little-endian.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace trimwerk::link {

// Both report buffers hold 60 bytes. A report must be long enough for a 4-byte head and a 48-byte
// data chunk, and short enough for the buffers.
inline constexpr std::size_t kReportBufferSize = 60;
inline constexpr std::size_t kMinReportLength = 52;

inline constexpr std::uint8_t kOutputReportId = 1;
inline constexpr std::uint8_t kInputReportId = 2;

// Output report: byte 0 report ID, 1 command code, 2 length byte, 3 flag byte, 4.. arguments.
inline constexpr std::size_t kReportIdByte = 0;
inline constexpr std::size_t kCommandByte = 1;
inline constexpr std::size_t kLengthByte = 2;
inline constexpr std::size_t kFlagByte = 3;
inline constexpr std::size_t kArgumentOffset = 4;

// Input report: byte 1 status, 3 echo of the flag (or the adapter mode), 4.. data or error code.
inline constexpr std::size_t kStatusByte = 1;
inline constexpr std::size_t kEchoByte = 3;
inline constexpr std::size_t kReplyDataOffset = 4;
inline constexpr std::uint8_t kErrorStatus = 0xFF;

enum class CommandCode : std::uint8_t {
  GetAdapterInfo = 8,
  ReadAdapterFlash = 10,
  SystemLock = 11,
  WriteDataBlock = 28,
  ReadEeprom = 29,
  EraseEepromPage = 30,
  AssignWriteAddress = 31,
  FlashWriteProtect = 32,
  ReadEscType = 34,
};

// The fixed length bytes. They follow no single rule (see each command), so each is named.
inline constexpr std::uint8_t kGetAdapterInfoLength = 0;
inline constexpr std::uint8_t kReadAdapterFlashLength = 12;   // the twelve bytes that come back
inline constexpr std::uint8_t kFlagCommandLength = 1;         // SystemLock, FlashWriteProtect
inline constexpr std::uint8_t kReadEepromLength = 8;          // length and address words
inline constexpr std::uint8_t kEraseEepromPageLength = 4;     // the confirm word
inline constexpr std::uint8_t kAssignWriteAddressLength = 9;  // bytes 3..11
inline constexpr std::uint8_t kReadEscTypeLength = 0;
inline constexpr std::uint8_t kAssignWriteAddressFlag = 1;

// Guards the commands that change the EEPROM against a stray report.
inline constexpr std::uint32_t kConfirmWord = 0x6B2D94E7;

// The ESC keeps its 32-byte descriptor at EEPROM address -32.
inline constexpr std::uint32_t kEscInfoAddress = 0xFFFFFFE0;

// Where the adapter keeps its information words in its own flash.
inline constexpr std::uint32_t kAdapterFlashInfoAddress = 0x0801FC00;
inline constexpr std::size_t kAdapterFlashInfoWords = 3;

// WriteDataBlock moves 4-byte units, at most 14 of them (56 bytes from byte 4 on).
inline constexpr std::size_t kDataUnitBytes = 4;
inline constexpr std::size_t kMaxDataUnits = 14;
inline constexpr std::size_t kMaxChunkBytes = kDataUnitBytes * kMaxDataUnits;

static_assert(kArgumentOffset + kMaxChunkBytes == kReportBufferSize);

}  // namespace trimwerk::link
