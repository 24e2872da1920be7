/*
 * Writes a settings file as a JSON document and reads one back, refusing any document whose parts
 * disagree. settingsFileText builds the document from a SettingsFile: the identity records, the
 * block as hexadecimal text, and a per-key "settings" object derived from the block through
 * listedInFile, entryValue and entryText. parseSettingsFile runs the strict parser with a depth
 * cap, then readDocument reads the members through one DocumentReader in a fixed order. readEsc
 * and readBlock fill the file before checkSettings compares each entry with the block, so that
 * check sees the parsed type and block. An exception escaping the reader becomes NotASettingsFile
 * rather than leaving parseSettingsFile.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <span>

#include "params/checksum.h"
#include "res/text_id.h"
#include "settings/file_system.h"
#include "settings/json_parser_message.h"
#include "settings/number_text.h"
#include "settings/setting_table.h"
#include "settings/setting_values.h"
#include "settings/strict_json.h"
#include "settings/utf_text.h"

namespace trimwerk::settings {
namespace {

// readDocument requires exactly this name and version before it reads any other member, and
// settingsFileText writes both, so a file this program writes passes that first test.
constexpr std::string_view kFormatName = "trimwerk-settings";
constexpr std::uint64_t kFormatVersion = 1;
// Far deeper than the document's own three levels; a deeper text is no settings file, and the
// parser stops before it builds it.
constexpr int kMaxDepth = 16;
// Limits both esc.familyCode and esc.size in readEsc, so a larger number is refused before it is
// compared with the type code.
constexpr std::uint64_t kMaxFamilyOrSize = 0xFFF;  // twelve bits each in the type code
constexpr std::uint64_t kU16Max = 0xFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFF;
// The largest integer every JSON reader keeps exactly (2^53 - 1).
constexpr std::uint64_t kMaxBackupNumber = 0x1FFFFFFFFFFFFF;

std::string decimal(std::uint64_t value) {
  return decimalText(value);
}

// The width 8 is passed to hexDigits for every value, and the prefix marks the text as hexadecimal
// in refusal messages.
std::string hexWord(std::uint32_t value) {
  return "0x" + hexDigits(value, 8);
}

// The rows a file lists for this ESC and block: what the family serves and the form holds, and
// the words that are only carried.
bool listedInFile(const Setting& row, params::EscType type,
                  const params::EscParameterBlock& block) {
  // Opaque rows are listed whatever the family or block form, so carried words appear in every
  // file and an entry for one is accepted on reading.
  if (row.kind == ValueKind::Opaque)
    return true;
  return servedBy(row, type) && allowedByForm(row, block);
}

bool isChoiceKind(const Setting& row) {
  return row.kind == ValueKind::Choice || row.kind == ValueKind::OnOff;
}

// An on/off row becomes a JSON boolean, with any nonzero raw value true; a choice becomes its key;
// anything else stays the number, including a choice index past the table, so raw 7 of a
// three-choice row is written as 7.
Json entryValue(const Setting& row, std::uint32_t raw) {
  if (row.kind == ValueKind::OnOff)
    return raw != 0;
  if (row.kind == ValueKind::Choice && raw < row.choices.size())
    return std::string(row.choices[raw].key);
  return raw;
}

std::string entryText(const Setting& row, std::uint32_t raw) {
  // A choice index past the table skips this branch and is shown by valueText, which gets an empty
  // lookup because no string table is at hand here.
  if (isChoiceKind(row) && raw < row.choices.size()) {
    const Choice& choice = row.choices[raw];
    // Without the string table a translated label cannot be shown; the key reads as well.
    if (choice.label.stringId == res::TextId{} && !choice.label.literal.empty())
      return utf8FromUtf16(choice.label.literal);
    return std::string(choice.key);
  }
  return utf8FromUtf16(valueText(row, raw, TextLookup{}));
}

// "2026-12-12T20:30:15Z": the one form the program writes, and so sorts as text.
bool isSavedAtForm(std::string_view text) {
  // Each 'd' accepts one digit and every other character must match itself, so
  // "2026-12-12T20:30:15Z" passes while fractional seconds or a "+00:00" offset fail, the latter
  // already on length.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kPattern.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ok =
        kPattern[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kPattern[i];
    if (!ok)
      return false;
  }
  return true;
}

// The members of a settings file; a member missing, of the wrong type, out of its range or at
// odds with another is MissingField unless said otherwise.
using DocumentReader = JsonMemberReader<FileProblem>;

// Exactly `N` bytes as hexadecimal text.
template <std::size_t N>
std::array<std::uint8_t, N> rawRecord(DocumentReader& reader, const Json* parent, const char* key,
                                      const std::string& where) {
  // Starts zeroed, so every refused path returns all zero bytes; callers must consult
  // reader.failed() rather than the array.
  std::array<std::uint8_t, N> record{};
  const std::string hex = reader.text(parent, key, where);
  // Also true when an earlier member already failed, so no hexadecimal text is decoded after the
  // first problem.
  if (reader.failed())
    return record;
  const HexDecoding bytes = decodeHexDigits(hex);
  if (!bytes.ok()) {
    reader.refuse(where + ": " + bytes.problem);
    return record;
  }
  // A well-formed text of the wrong length, such as 31 bytes for the 32-byte descriptor, is
  // refused naming both counts.
  if (bytes.bytes.size() != N) {
    reader.refuse(where + ": " + decimal(bytes.bytes.size()) + " bytes; expected " + decimal(N));
    return record;
  }
  std::copy(bytes.bytes.begin(), bytes.bytes.end(), record.begin());
  return record;
}

// Reads every member first and cross-checks only when none failed, so a mismatch message never
// reports a value that was not read; the checks run as an else-if chain, so only the first
// mismatch is reported.
void readEsc(DocumentReader& reader, const Json& root, SettingsFile& file) {
  const Json* esc = reader.object(&root, "esc", "esc");
  const std::string family = reader.text(esc, "family", "esc.family");
  const auto code = reader.integer(esc, "familyCode", "esc.familyCode", kMaxFamilyOrSize);
  const auto size = reader.integer(esc, "size", "esc.size", kMaxFamilyOrSize);
  EscRecord& record = file.esc;
  // Each limit passed equals the maximum of the field the result is cast to, so the cast drops no
  // bits of an accepted value.
  record.escTypeCode =
      static_cast<std::uint32_t>(reader.integer(esc, "escTypeCode", "esc.escTypeCode", kU32Max));
  record.escFirmwareVersion = static_cast<std::uint16_t>(
      reader.integer(esc, "escFirmwareVersion", "esc.escFirmwareVersion", kU16Max));
  record.descriptorRevision = static_cast<std::uint16_t>(
      reader.integer(esc, "descriptorRevision", "esc.descriptorRevision", kU16Max));
  record.escBootloaderVersion = static_cast<std::uint32_t>(
      reader.integer(esc, "escBootloaderVersion", "esc.escBootloaderVersion", kU32Max));
  record.descriptor = rawRecord<32>(reader, esc, "descriptor", "esc.descriptor");
  record.typeRecord = rawRecord<40>(reader, esc, "typeRecord", "esc.typeRecord");
  if (reader.failed())
    return;
  // The type code counts; family and size repeat it for people, and must say the same.
  const params::EscType type = record.type();
  if (!type.isKnown()) {
    // Builds the list for the message as "code (name)" pairs joined by commas, taken from
    // params::kKnownFamilies.
    std::string known;
    for (const std::uint16_t code : params::kKnownFamilies)
      known += (known.empty() ? "" : ", ") + decimal(code) + " (" +
               std::string(params::familyName(code)) + ")";
    reader.refuse(FileProblem::UnknownFamily, "esc.escTypeCode " + hexWord(record.escTypeCode) +
                                                  " names family " + decimal(type.family) +
                                                  ", none of " + known);
  } else if (code != type.family) {
    reader.refuse(FileProblem::MissingField, "esc.familyCode: " + decimal(code) +
                                                 ", but esc.escTypeCode names family " +
                                                 decimal(type.family));
  } else if (size != type.size) {
    reader.refuse(
        FileProblem::MissingField,
        "esc.size: " + decimal(size) + ", but esc.escTypeCode names size " + decimal(type.size));
  } else if (family != params::familyName(type.family)) {
    reader.refuse(FileProblem::MissingField,
                  "esc.family: \"" + family + "\", but family " + decimal(type.family) + " is \"" +
                      std::string(params::familyName(type.family)) + "\"");
  }
}

// The checks run from the cheapest to the most dependent: declared length, hexadecimal text, byte
// count, the block's own length word, checksum, and the flag; each refusal returns at once, so
// later checks see only bytes that passed the earlier ones.
void readBlock(DocumentReader& reader, const Json& root, SettingsFile& file) {
  const auto length =
      reader.integer(&root, "blockLength", "blockLength", kU16Max, FileProblem::BadBlock);
  const bool checksumValid = reader.boolean(&root, "checksumValid", "checksumValid");
  const std::string hex = reader.text(&root, "block", "block");
  if (reader.failed())
    return;
  // Only the two block forms are accepted, so a length of 0 or 84 is BadBlock before any byte is
  // decoded.
  if (length != params::kStandardBlockLength && length != params::kExtendedBlockLength) {
    reader.refuse(FileProblem::BadBlock,
                  "blockLength " + decimal(length) + " is neither 80 nor 92 bytes");
    return;
  }
  const HexDecoding bytes = decodeHexDigits(hex);
  if (!bytes.ok()) {
    reader.refuse(FileProblem::BadBlock, "block: " + bytes.problem);
    return;
  }
  if (bytes.bytes.size() != length) {
    reader.refuse(FileProblem::BadBlock, "block: " + decimal(bytes.bytes.size()) +
                                             " bytes, but blockLength is " + decimal(length));
    return;
  }
  // Only `length` bytes are written, at the start of the block's storage; bytes past them are not
  // touched here.
  auto target = file.block.bytes();
  std::copy(bytes.bytes.begin(), bytes.bytes.end(), target.begin());
  // The block's own length word must agree with the member: blockLength 92 with a block whose
  // first word says 80 is refused.
  if (file.block.blockLength() != length) {
    reader.refuse(FileProblem::BadBlock, "block: its first word says " +
                                             decimal(file.block.blockLength()) +
                                             " bytes, but blockLength is " + decimal(length));
    return;
  }
  // The checksum stored in the block is compared with one computed from its bytes; any difference
  // is BadChecksum with both values in hexadecimal.
  const std::uint32_t stored = params::storedChecksum(file.block);
  const std::uint32_t computed = computeChecksum(file.block);
  if (stored != computed) {
    reader.refuse(FileProblem::BadChecksum, "block: the checksum reads " + hexWord(stored) +
                                                ", its bytes give " + hexWord(computed));
    return;
  }
  // Reached only when the checksum matches, so false here means the flag contradicts the bytes; a
  // loaded file therefore always has a matching checksum.
  if (!checksumValid) {
    reader.refuse(FileProblem::BadChecksum,
                  "checksumValid: false, but the block's checksum matches its bytes");
    return;
  }
  // The only place the loaded file's flag is set, so it is true exactly when this function
  // accepted the block.
  file.checksumValid = true;
}

// Every entry must say what the block holds: a hand edit of "settings" is refused, never taken
// for a stored value. Entries may be left out; the block holds them all.
void checkSettings(DocumentReader& reader, const Json& root, const SettingsFile& file) {
  // Returns at once when an earlier step failed, so rawValue never reads a block that was refused
  // or a type that was not checked.
  const Json* entries = reader.object(&root, "settings", "settings");
  if (reader.failed())
    return;
  const params::EscType type = file.esc.type();
  for (const auto& [key, entry] : entries->items()) {
    const std::string where = "settings." + key;
    const Setting* row = findSetting(key);
    // An unknown key stops the whole check on the first entry that has one.
    if (row == nullptr) {
      reader.refuse(FileProblem::SettingsDisagree, where + ": no such setting");
      return;
    }
    // A key that exists in the table but that this family does not serve or this block form does
    // not hold is refused like an unknown one, with its own message.
    if (!listedInFile(*row, type, file.block)) {
      reader.refuse(FileProblem::SettingsDisagree,
                    where + ": this ESC's family or block form has no such setting");
      return;
    }
    if (!entry.is_object()) {
      reader.refuse(FileProblem::MissingField,
                    where + ": expected an object, found " + describeJson(entry));
      return;
    }
    const Json* value = reader.member(&entry, "value", where + ".value");
    const std::string text = reader.text(&entry, "text", where + ".text");
    if (reader.failed())
      return;
    // The expected value and text are derived from the block as parsed, which is why readDocument
    // reads the block before this check.
    const std::uint32_t raw = rawValue(*row, file.block);
    const Json expectedValue = entryValue(*row, raw);
    // Numbers are JSON integers here as everywhere in the file: 5600.0 equals 5600 to the JSON
    // library, but is no value the program writes.
    if (expectedValue.is_number() && !jsonUnsigned(*value)) {
      reader.refuse(FileProblem::MissingField,
                    where + ".value: expected an integer, found " + describeJson(*value));
      return;
    }
    const std::string expectedText = entryText(*row, raw);
    // Both halves must match: the right value with the text "5600 mV" instead of "5600mV" is still
    // SettingsDisagree.
    if (*value != expectedValue || text != expectedText) {
      reader.refuse(FileProblem::SettingsDisagree,
                    where + ": the file says " + shownJson(*value) + " (" + shownJson(Json(text)) +
                        "), the block holds " + shownJson(expectedValue) + " (" +
                        shownJson(Json(expectedText)) + ")");
      return;
    }
  }
}

// The format and version are tested before the reader is used and return NotASettingsFile
// directly, so a document of another kind is never reported as a missing field.
FileReadResult readDocument(const Json& root) {
  DocumentReader reader(FileProblem::MissingField);
  SettingsFile file;
  if (!root.is_object())
    return {std::nullopt, FileProblem::NotASettingsFile,
            "the document is " + describeJson(root) + ", not an object"};
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormatName)
    return {std::nullopt, FileProblem::NotASettingsFile, "no \"format\": \"trimwerk-settings\""};
  const auto version = root.find("formatVersion");
  // is_number_integer keeps a version written as 1.0 from passing, even though it would compare
  // equal to 1.
  if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion)
    return {std::nullopt, FileProblem::NotASettingsFile,
            "formatVersion " +
                (version == root.end() ? std::string("missing") : shownJson(*version)) +
                "; this program reads version 1"};

  // The form is checked only when the member was read as text, so a missing savedAt reports that
  // failure rather than a form error.
  file.savedAt = reader.text(&root, "savedAt", "savedAt");
  if (!reader.failed() && !isSavedAtForm(file.savedAt))
    reader.refuse(FileProblem::MissingField, "savedAt: " + shownJson(Json(file.savedAt)) +
                                                 " is not UTC as 2026-12-12T20:30:15Z");
  // Optional: files saved outside the backup folder, and by older versions, have none.
  if (root.contains("backupNumber"))
    file.backupNumber = reader.integer(&root, "backupNumber", "backupNumber", kMaxBackupNumber);
  const Json* program = reader.object(&root, "program", "program");
  file.programName = reader.text(program, "name", "program.name");
  file.programVersion = reader.text(program, "version", "program.version");
  // The identity is read before the block and the entries: checkSettings needs the type that
  // readEsc checked and the block that readBlock filled.
  readEsc(reader, root, file);
  const Json* adapter = reader.object(&root, "adapter", "adapter");
  file.adapter.productName = reader.text(adapter, "productName", "adapter.productName");
  file.adapter.version =
      static_cast<std::uint32_t>(reader.integer(adapter, "version", "adapter.version", kU32Max));
  readBlock(reader, root, file);
  checkSettings(reader, root, file);
  // A failure anywhere returns no file, only the reader's problem and its detail.
  if (reader.failed())
    return {std::nullopt, reader.problem(), reader.detail()};
  return {std::move(file), FileProblem::None, {}};
}

}  // namespace

// Floors to whole seconds, then splits into the calendar day and the time within that day, so
// 20:30:15.9 becomes 20:30:15.
std::string savedAtText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  // Pads the magnitude with zeros to the width and puts a minus sign before it when negative: year
  // 987 gives "0987", month 3 gives "03".
  auto digits = [](long value, std::size_t width) {
    std::string text = decimal(static_cast<std::uint64_t>(value < 0 ? -value : value));
    if (text.size() < width)
      text.insert(0, width - text.size(), '0');
    return value < 0 ? "-" + text : text;
  };
  return digits(static_cast<int>(date.year()), 4) + "-" +
         digits(static_cast<unsigned>(date.month()), 2) + "-" +
         digits(static_cast<unsigned>(date.day()), 2) + "T" + digits(clock.hours().count(), 2) +
         ":" + digits(clock.minutes().count(), 2) + ":" + digits(clock.seconds().count(), 2) + "Z";
}

// A block of any other length is left unchanged, since its checksum position is not defined by
// either form.
void checksumUsersBlock(SettingsFile& file) {
  const std::uint16_t length = file.block.blockLength();
  if (length == params::kStandardBlockLength || length == params::kExtendedBlockLength)
    storeChecksum(file.block);
}

std::string settingsFileText(const SettingsFile& file) {
  const params::EscType type = file.esc.type();
  Json settings = Json::object();
  // Every table row is visited and filtered by listedInFile, the same test checkSettings applies
  // when reading, so the file lists exactly the entries the reader accepts.
  for (const Setting& row : allSettings()) {
    if (!listedInFile(row, type, file.block))
      continue;
    const std::uint32_t raw = rawValue(row, file.block);
    settings[std::string(row.key)] = {{"value", entryValue(row, raw)},
                                      {"text", entryText(row, raw)}};
  }
  Json document = {
      {"format", std::string(kFormatName)},
      {"formatVersion", kFormatVersion},
      {"savedAt", file.savedAt},
      {"program", {{"name", file.programName}, {"version", file.programVersion}}},
      {"esc",
       {{"family", std::string(params::familyName(type.family))},
        {"familyCode", type.family},
        {"size", type.size},
        {"escTypeCode", file.esc.escTypeCode},
        {"escFirmwareVersion", file.esc.escFirmwareVersion},
        {"descriptorRevision", file.esc.descriptorRevision},
        {"escBootloaderVersion", file.esc.escBootloaderVersion},
        {"descriptor", hexBytes(file.esc.descriptor)},
        {"typeRecord", hexBytes(file.esc.typeRecord)}}},
      {"adapter", {{"productName", file.adapter.productName}, {"version", file.adapter.version}}},
      {"blockLength", file.block.blockLength()},
      {"checksumValid", checksumMatches(file.block)},
      {"block", hexBytes(file.block.formBytes())},
      {"settings", std::move(settings)},
  };
  // Rebuilds the document member by member so backupNumber is inserted directly after savedAt
  // instead of wherever a new member would be placed.
  if (file.backupNumber) {
    // Right after "savedAt": the two say when the file was saved, by the clock and in order.
    Json ordered;
    for (auto it = document.begin(); it != document.end(); ++it) {
      ordered[it.key()] = std::move(it.value());
      if (it.key() == "savedAt")
        ordered["backupNumber"] = *file.backupNumber;
    }
    document = std::move(ordered);
  }
  // Texts from the caller may hold broken UTF-8; they are written with U+FFFD, never thrown on.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

FileReadResult parseSettingsFile(std::string_view text) {
  // The depth cap lets the parser refuse nesting beyond sixteen levels before building it.
  const StrictJson parsed = parseStrictJson(text, kMaxDepth);
  switch (parsed.problem) {
    case StrictJson::Problem::None:
      break;
    case StrictJson::Problem::NotJson:
      // A byte position of 0 means the parser gave none, so the detail is passed on without an "at
      // byte" prefix.
      return {std::nullopt, FileProblem::NotJson,
              parsed.byte == 0 ? parsed.detail
                               : "at byte " + decimal(parsed.byte) + ": " + parsed.detail};
    case StrictJson::Problem::Refused:
      return {std::nullopt, FileProblem::NotASettingsFile, parsed.detail};
  }
  // readDocument checks types before converting; any exception that still escapes is turned into a
  // result, keeping the promise that this function never throws.
  try {
    return readDocument(parsed.document);
  } catch (const std::exception& error) {
    // The reader asks for types before it converts; this is a last guard for "never throws".
    return {std::nullopt, FileProblem::NotASettingsFile, jsonParserMessage(error.what())};
  }
}

FileReadResult readSettingsFile(const std::filesystem::path& path) {
  std::string text;
  // A nonempty error string means the file could not be read or exceeded kMaxSettingsFileBytes;
  // the text is parsed only otherwise.
  if (std::string error = files::readSmallFile(path, kMaxSettingsFileBytes, text); !error.empty())
    return {std::nullopt, FileProblem::NotReadable, std::move(error)};
  return parseSettingsFile(text);
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
  // Existing files are replaced; only the error text of the result is returned, empty on success.
  return files::writeAtomically(path, text, files::ExistingFile::Replace).error;
}

}  // namespace trimwerk::settings
