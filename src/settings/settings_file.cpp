#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <vector>

#include "params/checksum.h"
#include "settings/file_system.h"
#include "settings/json_parser_message.h"
#include "settings/number_text.h"
#include "settings/setting_table.h"
#include "settings/setting_values.h"
#include "settings/utf_text.h"

namespace trimwerk::settings {
namespace {

// Members keep the order they are written in, so the document reads top down as documented.
using Json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "trimwerk-settings";
constexpr std::uint64_t kFormatVersion = 1;
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// Far deeper than the document's own three levels; a deeper text is no settings file, and the
// parser stops before it builds it.
constexpr int kMaxDepth = 16;
constexpr std::uint64_t kMaxFamilyOrSize = 0xFFF;  // twelve bits each in the type code
constexpr std::uint64_t kU16Max = 0xFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFF;
// The largest integer every JSON reader keeps exactly (2^53 - 1).
constexpr std::uint64_t kMaxBackupNumber = 0x1FFFFFFFFFFFFF;

std::string decimal(std::uint64_t value) {
  return decimalText(value);
}

std::string hexWord(std::uint32_t value) {
  return "0x" + hexDigits(value, 8);
}

std::string hexText(std::span<const std::uint8_t> bytes) {
  return hexBytes(bytes);
}

int hexValue(char c) {
  return hexDigitValue(c);
}

// The bytes of a hexadecimal text, or what is wrong with it.
struct HexBytes {
  std::vector<std::uint8_t> bytes;
  std::string problem;
};

HexBytes bytesFromHex(std::string_view hex) {
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (hexValue(hex[i]) < 0)
      return {{}, "character " + decimal(i + 1) + " is not a hexadecimal digit"};
  }
  if (hex.size() % 2 != 0)
    return {{}, decimal(hex.size()) + " hexadecimal digits; a byte takes two"};
  HexBytes result;
  result.bytes.resize(hex.size() / 2);
  for (std::size_t i = 0; i < result.bytes.size(); ++i)
    result.bytes[i] =
        static_cast<std::uint8_t>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
  return result;
}

// How many bytes "block" holds: as many as the block says, never more than the buffer.
std::size_t storedLength(const params::EscParameterBlock& block) {
  return std::min<std::size_t>(block.blockLength(), params::EscParameterBlock::kCapacity);
}

std::uint32_t storedChecksum(const params::EscParameterBlock& block) {
  return block.get(block.isExtendedForm() ? params::field::settingsChecksumExtended
                                          : params::field::settingsChecksumStandard);
}

// The rows a file lists for this ESC and block: what the family serves and the form holds, and
// the words that are only carried.
bool listedInFile(const Setting& row, params::EscType type,
                  const params::EscParameterBlock& block) {
  if (row.kind == ValueKind::Opaque)
    return true;
  return servedBy(row, type) && allowedByForm(row, block);
}

bool isChoiceKind(const Setting& row) {
  return row.kind == ValueKind::Choice || row.kind == ValueKind::OnOff;
}

Json entryValue(const Setting& row, std::uint32_t raw) {
  if (row.kind == ValueKind::OnOff)
    return raw != 0;
  if (row.kind == ValueKind::Choice && raw < row.choices.size())
    return std::string(row.choices[raw].key);
  return raw;
}

std::string entryText(const Setting& row, std::uint32_t raw) {
  if (isChoiceKind(row) && raw < row.choices.size()) {
    const Choice& choice = row.choices[raw];
    // Without the string table a translated label cannot be shown; the key reads as well.
    if (choice.label.stringId == 0 && !choice.label.literal.empty())
      return utf8FromUtf16(choice.label.literal);
    return std::string(choice.key);
  }
  return utf8FromUtf16(valueText(row, raw, TextLookup{}));
}

// What a JSON value is, for a message that refuses it.
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return value.dump();  // a number, true, false or null: locale-independent text
  }
}

// A value quoted in a message, kept short: a hand edit may be long.
std::string shown(const Json& value) {
  constexpr std::size_t kMaxShown = 40;
  std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  if (text.size() > kMaxShown)
    text = text.substr(0, kMaxShown) + "...";
  return text;
}

// A JSON integer from 0 up, as the document's numbers are written: 3.0, "3" and -1 are not.
bool isJsonInteger(const Json& value) {
  return value.is_number_unsigned() ||
         (value.is_number_integer() && value.get<std::int64_t>() == 0);  // "-0"
}

// "2026-12-12T20:30:15Z": the one form the program writes, and so sorts as text.
bool isSavedAtForm(std::string_view text) {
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

// A refusal found while the parser runs (a repeated member, too deep a nesting); it ends the
// parse at once.
struct ParseRefusal {
  FileProblem problem;
  std::string detail;
};

// Reads the members of a parsed document; the first problem wins and every later read does
// nothing.
class DocumentReader {
 public:
  bool failed() const { return problem_ != FileProblem::None; }
  FileProblem problem() const { return problem_; }
  const std::string& detail() const { return detail_; }

  void refuse(FileProblem problem, std::string detail) {
    if (failed())
      return;
    problem_ = problem;
    detail_ = std::move(detail);
  }

  // The member `key` of `object` (named `where` in messages), or null after refusing.
  const Json* member(const Json* object, const char* key, const std::string& where) {
    if (failed() || object == nullptr)
      return nullptr;
    const auto it = object->find(key);
    if (it == object->end()) {
      refuse(FileProblem::MissingField, where + ": missing");
      return nullptr;
    }
    return &*it;
  }

  const Json* object(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (value && !value->is_object()) {
      refuse(FileProblem::MissingField, where + ": expected an object, found " + describe(*value));
      return nullptr;
    }
    return value;
  }

  std::string text(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (!value)
      return {};
    if (!value->is_string()) {
      refuse(FileProblem::MissingField, where + ": expected a string, found " + describe(*value));
      return {};
    }
    return value->get<std::string>();
  }

  // A JSON integer from 0 to `max`: 3.0, "3", true and -1 are refused.
  std::uint64_t integer(const Json* parent, const char* key, const std::string& where,
                        std::uint64_t max, FileProblem problem = FileProblem::MissingField) {
    const Json* value = member(parent, key, where);
    if (!value)
      return 0;
    if (isJsonInteger(*value) && value->get<std::uint64_t>() <= max)
      return value->get<std::uint64_t>();
    refuse(problem, where + ": expected an integer from 0 to " + decimal(max) + ", found " +
                        describe(*value));
    return 0;
  }

  bool boolean(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (!value)
      return false;
    if (!value->is_boolean()) {
      refuse(FileProblem::MissingField,
             where + ": expected true or false, found " + describe(*value));
      return false;
    }
    return value->get<bool>();
  }

  // Exactly `N` bytes as hexadecimal text.
  template <std::size_t N>
  std::array<std::uint8_t, N> rawRecord(const Json* parent, const char* key,
                                        const std::string& where) {
    std::array<std::uint8_t, N> record{};
    const std::string hex = text(parent, key, where);
    if (failed())
      return record;
    HexBytes bytes = bytesFromHex(hex);
    if (!bytes.problem.empty()) {
      refuse(FileProblem::MissingField, where + ": " + bytes.problem);
      return record;
    }
    if (bytes.bytes.size() != N) {
      refuse(FileProblem::MissingField,
             where + ": " + decimal(bytes.bytes.size()) + " bytes; expected " + decimal(N));
      return record;
    }
    std::copy(bytes.bytes.begin(), bytes.bytes.end(), record.begin());
    return record;
  }

 private:
  FileProblem problem_ = FileProblem::None;
  std::string detail_;
};

// Parses JSON text, refusing a member that appears twice in one object (which of the two counts
// would be the parser's choice, not the writer's) and nesting deeper than any settings file.
Json parseJson(std::string_view text) {
  std::vector<std::set<std::string>> openObjects;
  const Json::parser_callback_t watch = [&openObjects](int depth, Json::parse_event_t event,
                                                       Json& parsed) {
    if (depth > kMaxDepth)
      throw ParseRefusal{FileProblem::NotASettingsFile,
                         "nested deeper than " + decimal(kMaxDepth) + " levels"};
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty())
          openObjects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second)
          throw ParseRefusal{FileProblem::NotASettingsFile,
                             "member " + shown(parsed) + " appears twice in one object"};
        break;
      default:
        break;
    }
    return true;
  };
  return Json::parse(text.begin(), text.end(), watch);
}

void readEsc(DocumentReader& reader, const Json& root, SettingsFile& file) {
  const Json* esc = reader.object(&root, "esc", "esc");
  const std::string family = reader.text(esc, "family", "esc.family");
  const auto code = reader.integer(esc, "familyCode", "esc.familyCode", kMaxFamilyOrSize);
  const auto size = reader.integer(esc, "size", "esc.size", kMaxFamilyOrSize);
  EscRecord& record = file.esc;
  record.escTypeCode =
      static_cast<std::uint32_t>(reader.integer(esc, "escTypeCode", "esc.escTypeCode", kU32Max));
  record.escFirmwareVersion = static_cast<std::uint16_t>(
      reader.integer(esc, "escFirmwareVersion", "esc.escFirmwareVersion", kU16Max));
  record.descriptorRevision = static_cast<std::uint16_t>(
      reader.integer(esc, "descriptorRevision", "esc.descriptorRevision", kU16Max));
  record.escBootloaderVersion = static_cast<std::uint32_t>(
      reader.integer(esc, "escBootloaderVersion", "esc.escBootloaderVersion", kU32Max));
  record.descriptor = reader.rawRecord<32>(esc, "descriptor", "esc.descriptor");
  record.typeRecord = reader.rawRecord<40>(esc, "typeRecord", "esc.typeRecord");
  if (reader.failed())
    return;
  // The type code counts; family and size repeat it for people, and must say the same.
  const params::EscType type = record.type();
  if (!type.isKnown()) {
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
    reader.refuse(FileProblem::MissingField, "esc.family: \"" + family + "\", but family " +
                                                 decimal(type.family) + " is \"" +
                                                 std::string(params::familyName(type.family)) + "\"");
  }
}

void readBlock(DocumentReader& reader, const Json& root, SettingsFile& file) {
  const auto length =
      reader.integer(&root, "blockLength", "blockLength", kU16Max, FileProblem::BadBlock);
  const bool checksumValid = reader.boolean(&root, "checksumValid", "checksumValid");
  const std::string hex = reader.text(&root, "block", "block");
  if (reader.failed())
    return;
  if (length != params::kStandardBlockLength && length != params::kExtendedBlockLength) {
    reader.refuse(FileProblem::BadBlock,
                  "blockLength " + decimal(length) + " is neither 80 nor 92 bytes");
    return;
  }
  HexBytes bytes = bytesFromHex(hex);
  if (!bytes.problem.empty()) {
    reader.refuse(FileProblem::BadBlock, "block: " + bytes.problem);
    return;
  }
  if (bytes.bytes.size() != length) {
    reader.refuse(FileProblem::BadBlock, "block: " + decimal(bytes.bytes.size()) +
                                             " bytes, but blockLength is " + decimal(length));
    return;
  }
  auto target = file.block.bytes();
  std::copy(bytes.bytes.begin(), bytes.bytes.end(), target.begin());
  if (file.block.blockLength() != length) {
    reader.refuse(FileProblem::BadBlock, "block: its first word says " +
                                             decimal(file.block.blockLength()) +
                                             " bytes, but blockLength is " + decimal(length));
    return;
  }
  const std::uint32_t stored = storedChecksum(file.block);
  const std::uint32_t computed = computeChecksum(file.block);
  if (stored != computed) {
    reader.refuse(FileProblem::BadChecksum, "block: the checksum reads " + hexWord(stored) +
                                                ", its bytes give " + hexWord(computed));
    return;
  }
  if (!checksumValid) {
    reader.refuse(FileProblem::BadChecksum,
                  "checksumValid: false, but the block's checksum matches its bytes");
    return;
  }
  file.checksumValid = true;
}

// Every entry must say what the block holds: a hand edit of "settings" is refused, never taken
// for a stored value. Entries may be left out; the block holds them all.
void checkSettings(DocumentReader& reader, const Json& root, const SettingsFile& file) {
  const Json* entries = reader.object(&root, "settings", "settings");
  if (reader.failed())
    return;
  const params::EscType type = file.esc.type();
  for (const auto& [key, entry] : entries->items()) {
    const std::string where = "settings." + key;
    const Setting* row = findSetting(key);
    if (row == nullptr) {
      reader.refuse(FileProblem::SettingsDisagree, where + ": no such setting");
      return;
    }
    if (!listedInFile(*row, type, file.block)) {
      reader.refuse(FileProblem::SettingsDisagree,
                    where + ": this ESC's family or block form has no such setting");
      return;
    }
    if (!entry.is_object()) {
      reader.refuse(FileProblem::MissingField,
                    where + ": expected an object, found " + describe(entry));
      return;
    }
    const Json* value = reader.member(&entry, "value", where + ".value");
    const std::string text = reader.text(&entry, "text", where + ".text");
    if (reader.failed())
      return;
    const std::uint32_t raw = rawValue(*row, file.block);
    const Json expectedValue = entryValue(*row, raw);
    // Numbers are JSON integers here as everywhere in the file: 5600.0 equals 5600 to the JSON
    // library, but is no value the program writes.
    if (expectedValue.is_number() && !isJsonInteger(*value)) {
      reader.refuse(FileProblem::MissingField,
                    where + ".value: expected an integer, found " + describe(*value));
      return;
    }
    const std::string expectedText = entryText(*row, raw);
    if (*value != expectedValue || text != expectedText) {
      reader.refuse(FileProblem::SettingsDisagree,
                    where + ": the file says " + shown(*value) + " (" + shown(Json(text)) +
                        "), the block holds " + shown(expectedValue) + " (" +
                        shown(Json(expectedText)) + ")");
      return;
    }
  }
}

FileReadResult readDocument(const Json& root) {
  DocumentReader reader;
  SettingsFile file;
  if (!root.is_object())
    return {std::nullopt, FileProblem::NotASettingsFile,
            "the document is " + describe(root) + ", not an object"};
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormatName)
    return {std::nullopt, FileProblem::NotASettingsFile, "no \"format\": \"trimwerk-settings\""};
  const auto version = root.find("formatVersion");
  if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion)
    return {std::nullopt, FileProblem::NotASettingsFile,
            "formatVersion " + (version == root.end() ? std::string("missing") : shown(*version)) +
                "; this program reads version 1"};

  file.savedAt = reader.text(&root, "savedAt", "savedAt");
  if (!reader.failed() && !isSavedAtForm(file.savedAt))
    reader.refuse(FileProblem::MissingField,
                  "savedAt: " + shown(Json(file.savedAt)) + " is not UTC as 2026-12-12T20:30:15Z");
  // Optional: files saved outside the backup folder, and by older versions, have none.
  if (root.contains("backupNumber"))
    file.backupNumber = reader.integer(&root, "backupNumber", "backupNumber", kMaxBackupNumber);
  const Json* program = reader.object(&root, "program", "program");
  file.programName = reader.text(program, "name", "program.name");
  file.programVersion = reader.text(program, "version", "program.version");
  readEsc(reader, root, file);
  const Json* adapter = reader.object(&root, "adapter", "adapter");
  file.adapter.productName = reader.text(adapter, "productName", "adapter.productName");
  file.adapter.version =
      static_cast<std::uint32_t>(reader.integer(adapter, "version", "adapter.version", kU32Max));
  readBlock(reader, root, file);
  checkSettings(reader, root, file);
  if (reader.failed())
    return {std::nullopt, reader.problem(), reader.detail()};
  return {std::move(file), FileProblem::None, {}};
}

}  // namespace

std::string savedAtText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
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

std::string settingsFileText(const SettingsFile& file) {
  const params::EscType type = file.esc.type();
  Json settings = Json::object();
  for (const Setting& row : allSettings()) {
    if (!listedInFile(row, type, file.block))
      continue;
    const std::uint32_t raw = rawValue(row, file.block);
    settings[std::string(row.key)] = {{"value", entryValue(row, raw)},
                                      {"text", entryText(row, raw)}};
  }
  const auto block = file.block.bytes().first(storedLength(file.block));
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
        {"descriptor", hexText(file.esc.descriptor)},
        {"typeRecord", hexText(file.esc.typeRecord)}}},
      {"adapter", {{"productName", file.adapter.productName}, {"version", file.adapter.version}}},
      {"blockLength", file.block.blockLength()},
      {"checksumValid", checksumMatches(file.block)},
      {"block", hexText(block)},
      {"settings", std::move(settings)},
  };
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
  Json root;
  try {
    root = parseJson(text);
  } catch (const ParseRefusal& refusal) {
    return {std::nullopt, refusal.problem, refusal.detail};
  } catch (const Json::parse_error& error) {
    return {std::nullopt, FileProblem::NotJson,
            "at byte " + decimal(error.byte) + ": " + jsonParserMessage(error.what())};
  } catch (const std::exception& error) {
    return {std::nullopt, FileProblem::NotJson, jsonParserMessage(error.what())};
  }
  try {
    return readDocument(root);
  } catch (const std::exception& error) {
    // The reader asks for types before it converts; this is a last guard for "never throws".
    return {std::nullopt, FileProblem::NotASettingsFile, jsonParserMessage(error.what())};
  }
}

FileReadResult readSettingsFile(const std::filesystem::path& path) {
  std::string text;
  if (std::string error = files::readSmallFile(path, kMaxFileBytes, text); !error.empty())
    return {std::nullopt, FileProblem::NotReadable, std::move(error)};
  return parseSettingsFile(text);
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
  return files::writeAtomically(path, text, files::ExistingFile::Replace).error;
}

}  // namespace trimwerk::settings
