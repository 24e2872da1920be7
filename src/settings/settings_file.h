// Settings files: the ESC's block with what identifies the ESC and the adapter, as a JSON document
// that describes itself ("format": "trimwerk-settings", "formatVersion": 1). The block's bytes are
// what counts; the "settings" object repeats them per key for people to read, and a file whose
// "settings" disagree with its block is refused, so a hand edit is never taken for a stored value.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "params/esc_parameter_block.h"
#include "params/esc_type.h"

namespace trimwerk::settings {

// What identifies the ESC a block belongs to, as the adapter reported it.
struct EscRecord {
  std::uint32_t escTypeCode = 0;  // family code and size number
  std::uint16_t escFirmwareVersion = 0;
  std::uint16_t descriptorRevision = 0;
  std::uint32_t escBootloaderVersion = 0;
  std::array<std::uint8_t, 32> descriptor{};  // the raw ESC descriptor
  std::array<std::uint8_t, 40> typeRecord{};  // the raw ESC type record

  params::EscType type() const { return params::EscType::fromTypeCode(escTypeCode); }
  bool operator==(const EscRecord&) const = default;
};

struct AdapterRecord {
  std::string productName;  // "WAVEPUCK", "TUNE-CUBE"
  std::uint32_t version = 0;
  bool operator==(const AdapterRecord&) const = default;
};

struct SettingsFile {
  std::string savedAt;  // UTC, ISO 8601 ("2026-12-12T20:30:15Z")
  // In the backup folder: the order the program saved its files there (one higher than any
  // number in the folder at the time). A clock can be wrong; this order cannot. Files saved
  // elsewhere, and backups of older versions, have none.
  std::optional<std::uint64_t> backupNumber;
  std::string programName;     // "Trimwerk"
  std::string programVersion;  // "1.1.0"
  EscRecord esc;
  AdapterRecord adapter;
  params::EscParameterBlock block;  // blockLength is 80 or 92; bytes beyond it are zero
  bool checksumValid = false;
  bool operator==(const SettingsFile&) const = default;
};

// `time` in UTC as "savedAt" holds it: "2026-12-12T20:30:15Z" (whole seconds, rounded down).
std::string savedAtText(std::chrono::system_clock::time_point time);

// The window's block gets its checksum only when it is stored; a file is to be opened again, so
// it carries the checksum of the user's values (a block of either form; any other is left as is).
void checksumUsersBlock(SettingsFile& file);

// The document for `file`, UTF-8, ending in a newline. "settings" holds every setting the
// family serves and the block's form holds, plus the hidden and opaque words: key to
// {"value": ..., "text": ...}. The value is the word as the block holds it (decimals in tenths or
// hundredths, opaque words and other flag bits as numbers), the choice's key ("lipo") or true /
// false for an on/off bit. The text is the number as the window shows it ("5600mV", "3.50:1",
// "0x0104"); for a choice its label where the label is the same in every language ("LiPo"), else
// its key ("off", "auto"), since this library knows no translated text. "checksumValid" says
// whether the block's checksum matches its bytes (the member of `file` is not consulted), and
// "block" holds as many bytes as blockLength says (at most 92). "backupNumber" follows "savedAt"
// when the file has one.
std::string settingsFileText(const SettingsFile& file);

enum class FileProblem {
  None,
  NotReadable,       // cannot be opened or read (detail: the system's reason)
  NotJson,           // not a JSON document (detail: where it stops)
  NotASettingsFile,  // no "format": "trimwerk-settings", or a "formatVersion" other than 1
  MissingField,      // a required member is absent, of the wrong type, out of its range or at
                     // odds with another member, such as "familyCode" with "escTypeCode" (detail:
                     // its name)
  BadBlock,          // "block" is no hexadecimal text, or its length is not "blockLength" (80, 92)
  BadChecksum,       // the block's checksum does not match its form
  SettingsDisagree,  // a "settings" entry names another value than the block holds (detail: key)
  UnknownFamily,     // the ESC's family code is none of 100, 200, 300
};

struct FileReadResult {
  std::optional<SettingsFile> file;  // set exactly when problem is None
  FileProblem problem = FileProblem::None;
  std::string detail;  // what and where, for the message (English, technical)
};

// Parses a document. Never throws; every refusal names its problem. Entries of "settings" may be
// left out (the block holds them all); each one given must agree with the block.
FileReadResult parseSettingsFile(std::string_view text);

// The largest settings file read, also from standard input; a real one is about 4 KiB.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Reads and parses the file at `path` (a regular file of at most 1 MiB; anything else, such as a
// pipe that would block, is NotReadable).
FileReadResult readSettingsFile(const std::filesystem::path& path);

// Writes `text` to `path` atomically: a temporary file beside it with the final permissions
// (those of the file it replaces, else 0644 less the umask), flushed to disk, then renamed over
// `path`. A symbolic link at `path` is
// refused, never followed. Returns an empty string on success, else the reason (English).
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace trimwerk::settings
