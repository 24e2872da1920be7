// Settings files: the document's members against values typed here, the round trip, and every
// refusal of the reader.
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "sample_settings_file.h"
#include "settings/settings_file.h"

namespace trimwerk::settings {
namespace {

using Json = nlohmann::ordered_json;
using testing::kOrca40;
using testing::kTalon60;
using testing::kVestaZev80;

// Renders the file to text, then parses it as ordered_json, which keeps members in the order they
// were written. The member-order test depends on this.
Json documentOf(const SettingsFile& file) {
  return Json::parse(settingsFileText(file));
}

// Drops every space, so an expected image can be written in readable groups. For example, "5c00
// 0401" becomes "5c000401".
std::string hexOf(std::string_view spaced) {
  std::string hex;
  for (char c : spaced) {
    if (c != ' ')
      hex += c;
  }
  return hex;
}

TEST(SettingsFileText, TalonDocumentHoldsEveryMemberAsTyped) {
  const std::string text = settingsFileText(testing::talonFile());
  // Checked first because calling back() on an empty string is undefined behaviour.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const Json doc = Json::parse(text);

  EXPECT_EQ(doc["format"], "trimwerk-settings");
  EXPECT_EQ(doc["formatVersion"], 1);
  EXPECT_EQ(doc["savedAt"], "2026-12-12T20:30:15Z");
  EXPECT_EQ(doc["program"], Json({{"name", "Trimwerk"}, {"version", "1.1.0"}}));
  const Json& esc = doc["esc"];
  EXPECT_EQ(esc["family"], "TALON");
  EXPECT_EQ(esc["familyCode"], 200);
  EXPECT_EQ(esc["size"], 60);
  EXPECT_EQ(esc["escTypeCode"], 819260);
  EXPECT_EQ(esc["escFirmwareVersion"], 4);
  EXPECT_EQ(esc["descriptorRevision"], 2);
  EXPECT_EQ(esc["escBootloaderVersion"], 66051);
  EXPECT_EQ(esc["descriptor"], "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(esc["typeRecord"],
            "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7");
  EXPECT_EQ(doc["adapter"], Json({{"productName", "WAVEPUCK"}, {"version", 131073}}));
  EXPECT_EQ(doc["blockLength"], 92);
  EXPECT_EQ(doc["checksumValid"], true);
  // The image of sample_settings_file.h and its checksum, summed apart: 0xffff199b.
  EXPECT_EQ(doc["block"], hexOf("5c00 0401 04460000 e803 800c 9808 0000 e015 0000 0000 0000 0000"
                                "0000 0000 0000 0000 f401 f401 1027 0500 1400 1900 0000 00000000"
                                "0000 0000 0000 0000 0000 0000 0000 0000 00000000 0e00 5e01 e02e"
                                "6400 5a00 5000 8813 1400 9b19ffff"));

  const Json& settings = doc["settings"];
  // value is a Json so that one table can hold numbers, booleans and choice names. text is the
  // display form.
  struct Entry {
    const char* key;
    Json value;
    const char* text;
  };
  // Values are stored unscaled, and their texts carry the scaling. For example, capacity-limit 25
  // is shown as 2.5Ah and gear-ratio 350 as 3.50:1. Words with no unit are shown as hex.
  const Entry expected[] = {
      {"bec-voltage", 5600, "5600mV"},
      {"reverse-rotation", true, "on"},
      {"forward-reverse", false, "off"},
      {"battery-type", "lipo", "LiPo"},
      {"cutoff-voltage", 3200, "3200mV"},
      {"under-voltage-behaviour", false, "off"},
      {"capacity-limit", 25, "2.5Ah"},
      {"governor", "off", "off"},
      {"spool-up-time", 10000, "10000ms"},
      {"p-part", 5, "5"},
      {"ri-comp", 20, "20mOhm"},
      {"brake", "off", "off"},
      {"pole-count", 14, "14"},
      {"gear-ratio", 350, "3.50:1"},
      {"timing", "auto", "auto"},
      {"fix-timing", 0, "0\u00b0"},
      {"soft-start", true, "on"},
      {"slew-rate-pos", 500, "500ms"},
      {"pack-cutoff", 12000, "12000mV"},
      {"capacity-warning", 20, "2.0Ah"},
      {"max-motor-current", 100, "100A"},
      {"max-bec-current", 5000, "5000mA"},
      {"max-fet-temp", 90, "90\u00b0C"},
      {"max-bec-temp", 80, "80\u00b0C"},
      {"block-version", 260, "0x0104"},
      {"other-flags", 0, "0x00000000"},
      {"cutoff-nimh", 1000, "0x03e8"},
      {"word-48", 0, "0x00000000"},
  };
  // ASSERT_TRUE returns from the whole test, so a missing key stops the loop. SCOPED_TRACE names
  // the key in any failure.
  for (const Entry& entry : expected) {
    SCOPED_TRACE(entry.key);
    ASSERT_TRUE(settings.contains(entry.key));
    EXPECT_EQ(settings[entry.key], Json({{"value", entry.value}, {"text", entry.text}}));
  }
  EXPECT_FALSE(settings.contains("i-part")) << "ORCA only";
}

TEST(SettingsFileText, BeginsWithTheFormatTheDesktopKnowsItBy) {
  // The MIME type's magic (packaging/mime/trimwerk-settings.xml) looks for exactly these bytes
  // within the first 64: a file named *.json alone is still known as a settings file.
  const std::string text = settingsFileText(testing::talonFile());
  // The search string includes the single space after the colon, so the writer's exact spacing
  // matters, not only the member.
  const std::size_t at = text.find("\"format\": \"trimwerk-settings\"");
  ASSERT_NE(at, std::string::npos);
  // The whole string must end within the first 64 bytes, not merely start there.
  EXPECT_LE(at + std::string_view("\"format\": \"trimwerk-settings\"").size(), 64u);
}

TEST(SettingsFileText, TheUsersBlockGetsTheChecksumOfItsValues) {
  SettingsFile file = testing::talonFile();
  // Changing the block through set leaves the stored checksum as it was, so the block no longer
  // matches its checksum.
  file.block.set(params::field::becVoltage, std::uint16_t{6000});  // an edit, checksum stale
  ASSERT_FALSE(parseSettingsFile(settingsFileText(file)).file) << "refused as it stands";
  // The checksum is recomputed in file.block. Only after this does the written text parse, and the
  // edited value 6000 survives the round trip.
  checksumUsersBlock(file);
  const FileReadResult read = parseSettingsFile(settingsFileText(file));
  ASSERT_TRUE(read.file) << read.detail;
  EXPECT_EQ(read.file->block.get(params::field::becVoltage), 6000);
}

TEST(SettingsFileText, OrcaDocumentListsOnlyWhatOrcaAndTheShortFormHold) {
  const Json doc = documentOf(testing::orcaFile());
  EXPECT_EQ(doc["esc"]["family"], "ORCA");
  EXPECT_EQ(doc["blockLength"], 80);
  // Two hex characters per byte: 80 bytes give 160 characters.
  EXPECT_EQ(doc["block"].get<std::string>().size(), 160u);
  const Json& settings = doc["settings"];
  EXPECT_EQ(settings["i-part"], Json({{"value", 3}, {"text", "3"}}));
  EXPECT_EQ(settings["battery-type"], Json({{"value", "nimh"}, {"text", "NiMh/NiCd"}}));
  EXPECT_EQ(settings["cutoff-voltage"], Json({{"value", 800}, {"text", "800mV"}}));
  EXPECT_EQ(settings["timing"], Json({{"value", "fix"}, {"text", "fix"}}));
  EXPECT_EQ(settings["under-voltage-behaviour"], Json({{"value", true}, {"text", "on"}}));
  for (const char* absent :
       {"ri-comp", "capacity-limit", "pole-count", "gear-ratio", "forward-reverse", "soft-start",
        "pack-cutoff", "capacity-warning", "max-motor-current", "max-fet-temp"}) {
    EXPECT_FALSE(settings.contains(absent)) << absent;
  }
  // Words the program only carries are there for every family.
  EXPECT_EQ(settings["word-14"], Json({{"value", 0}, {"text", "0x0000"}}));
}

// A VESTA Zev type paired with the ORCA sample image. The family name must keep its inner space.
TEST(SettingsFileText, VestaZevIsNamedWithItsSpace) {
  const Json doc = documentOf(testing::sampleFile(kVestaZev80, testing::kOrcaImage));
  EXPECT_EQ(doc["esc"]["family"], "VESTA Zev");
  EXPECT_EQ(doc["esc"]["familyCode"], 300);
  EXPECT_EQ(doc["esc"]["size"], 80);
}

TEST(SettingsFileText, DamagedBlockIsWrittenAsItIsAndMarked) {
  SettingsFile file = testing::talonFile();
  // Byte 16 is changed without touching the stored checksum, so the block no longer matches it.
  file.block.bytes()[16] = 0x00;  // BEC word changed behind the checksum's back
  const Json doc = documentOf(file);
  EXPECT_EQ(doc["checksumValid"], false);
  // The writer keeps the damaged bytes and marks them with checksumValid false instead of
  // refusing. Byte 16 starts at hex character 2 × 16 = 32, and four characters cover bytes 16 and
  // 17.
  EXPECT_EQ(doc["block"].get<std::string>().substr(32, 4), "0015");
}

TEST(SettingsFileText, BrokenUtf8FromTheCallerDoesNotThrow) {
  SettingsFile file = testing::talonFile();
  // 0xff is not valid UTF-8. The writer must produce U+FFFD (EF BF BD in UTF-8) in its place
  // rather than fail while dumping.
  file.adapter.productName = "WAVE\xff";
  EXPECT_EQ(documentOf(file)["adapter"]["productName"], "WAVE\xef\xbf\xbd");
}

TEST(SavedAtText, UtcWithWholeSeconds) {
  using namespace std::chrono;
  const sys_days day{year{2026} / December / 12};
  // Fractions of a second are cut, not rounded: 15s + 999ms gives :15, not :16.
  EXPECT_EQ(savedAtText(day + 20h + 30min + 15s + 999ms), "2026-12-12T20:30:15Z");
  // Single-digit fields are padded with a zero.
  EXPECT_EQ(savedAtText(sys_days{year{2027} / January / 2} + 3h + 4min + 5s),
            "2027-01-02T03:04:05Z");
}

// The round trip: what was written is read back, byte for byte and member for member.
class SettingsFileRoundTrip : public ::testing::TestWithParam<SettingsFile> {};

TEST_P(SettingsFileRoundTrip, ReadsBackWhatWasWritten) {
  const SettingsFile& written = GetParam();
  const FileReadResult read = parseSettingsFile(settingsFileText(written));
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  ASSERT_TRUE(read.file);
  // Every member, also one added later: a field the writer or the reader forgets fails here.
  EXPECT_EQ(*read.file, written);
  // Every sample carries a matching checksum, so the flag read back must be true.
  EXPECT_TRUE(read.file->checksumValid);
}

SettingsFile numberedTalon() {
  SettingsFile file = testing::talonFile();
  // The parser refuses the next number up, as the refusal table shows, so this is the largest
  // backup number that survives the round trip.
  file.backupNumber = 9007199254740991;  // 2^53 - 1, the largest a JSON reader keeps exactly
  return file;
}

// Five parameters: the TALON and ORCA samples, a VESTA Zev type with the ORCA image, a TALON type
// with the ORCA image (the short form), and a TALON file with a backup number.
INSTANTIATE_TEST_SUITE_P(EveryFamilyAndForm, SettingsFileRoundTrip,
                         ::testing::Values(testing::talonFile(), testing::orcaFile(),
                                           testing::sampleFile(kVestaZev80, testing::kOrcaImage),
                                           testing::sampleFile(kTalon60, testing::kOrcaImage),
                                           numberedTalon()));

// A backup's number stands right after "savedAt"; a file without one (saved elsewhere, or by a
// version before the numbers) has no such member and reads as before.
TEST(SettingsFileText, BackupNumberFollowsSavedAtAndIsLeftOutWithoutOne) {
  SettingsFile file = testing::talonFile();
  file.backupNumber = 17;
  const Json numbered = documentOf(file);
  std::vector<std::string> keys;
  // ordered_json's items() yields members in the order they were written, so keys reflects the
  // text's layout.
  for (const auto& [key, value] : numbered.items())
    keys.push_back(key);
  // At least five keys are needed before the first five are sliced off.
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(
      (std::vector<std::string>(keys.begin(), keys.begin() + 5)),
      (std::vector<std::string>{"format", "formatVersion", "savedAt", "backupNumber", "program"}));
  EXPECT_EQ(numbered["backupNumber"], 17);

  const Json plain = documentOf(testing::talonFile());
  EXPECT_FALSE(plain.contains("backupNumber"));
  // dump() without an indent gives compact text, so the reader cannot depend on the writer's
  // layout.
  const FileReadResult read = parseSettingsFile(plain.dump());
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  EXPECT_FALSE(read.file->backupNumber.has_value());
}

TEST(ParseSettingsFile, AcceptsUpperCaseHexAndOtherMemberOrder) {
  Json doc = documentOf(testing::talonFile());
  std::string block = doc["block"];
  for (char& c : block)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Putting block first moves it from its written place. On ordered_json, operator[] then appends
  // the other members in their original order.
  Json reordered = {{"block", block}};
  for (const auto& [key, value] : doc.items()) {
    if (key != "block")
      reordered[key] = value;
  }
  const FileReadResult read = parseSettingsFile(reordered.dump());
  ASSERT_EQ(read.problem, FileProblem::None) << read.detail;
  EXPECT_EQ(read.file->block, testing::talonFile().block);
}

TEST(ParseSettingsFile, AnEntryLeftOutIsNoEdit) {
  Json doc = documentOf(testing::talonFile());
  doc["settings"].erase("bec-voltage");
  // Entries are checked only where they are present. One that is left out is accepted, since the
  // block alone holds the value.
  EXPECT_EQ(parseSettingsFile(doc.dump()).problem, FileProblem::None);
}

// One refusal: an edit of a valid TALON document, the problem it must give and a word the detail
// must hold so the message names the place.
struct Refusal {
  const char* name;
  std::function<std::string(Json&)> edit;  // edits the document, or returns a whole text
  FileProblem problem;
  // A substring the detail must contain, so the message points at the place of the problem.
  const char* detailHolds;
};

std::string dumped(Json& doc) {
  // Indent 2 gives a well-formed text, so every refusal comes from content and not from layout.
  return doc.dump(2);
}

// A 92-byte block image as hex with byte `offset` changed to `value`; the checksum stays as it is.
std::string blockWithByte(const Json& doc, std::size_t offset, const char* value) {
  // Two hex characters per byte, so byte 16 occupies characters 32 and 33.
  std::string hex = doc["block"];
  hex.replace(2 * offset, 2, value);
  return hex;
}

// Each edit gets a fresh TALON document from the test. A case either edits that document and dumps
// it, or ignores it and returns text of its own.
const Refusal kRefusals[] = {
    {"Empty", [](Json&) { return std::string(); }, FileProblem::NotJson, "byte"},
    {"CutShort",
     [](Json& doc) {
       const std::string text = doc.dump();
       // Half of the compact text stops mid-document. The JSON error's detail names a byte
       // position.
       return text.substr(0, text.size() / 2);
     },
     FileProblem::NotJson, "byte"},
    {"NotAnObject", [](Json&) { return std::string("[1, 2]"); }, FileProblem::NotASettingsFile,
     "array"},
    {"OtherFormat",
     [](Json& doc) {
       doc["format"] = "trimwerk-demo-state";
       return dumped(doc);
     },
     FileProblem::NotASettingsFile, "format"},
    {"NoFormat",
     [](Json& doc) {
       doc.erase("format");
       return dumped(doc);
     },
     FileProblem::NotASettingsFile, "format"},
    {"FormatVersion2",
     [](Json& doc) {
       doc["formatVersion"] = 2;
       return dumped(doc);
     },
     FileProblem::NotASettingsFile, "formatVersion 2"},
    {"FormatVersionAsText",
     [](Json& doc) {
       doc["formatVersion"] = "1";
       return dumped(doc);
     },
     FileProblem::NotASettingsFile, "formatVersion"},
    {"RepeatedMember",
     [](Json& doc) {
       std::string text = doc.dump();
       // Inserted right after the opening brace, so blockLength appears twice, with different
       // values. The detail must name the repeated member.
       return text.insert(1, "\"blockLength\": 80, ");
     },
     FileProblem::NotASettingsFile, "blockLength"},
    {"NestedTooDeep", [](Json&) { return std::string(100000, '[') + std::string(100000, ']'); },
     FileProblem::NotASettingsFile, "nested"},
    {"NoSavedAt",
     [](Json& doc) {
       doc.erase("savedAt");
       return dumped(doc);
     },
     FileProblem::MissingField, "savedAt"},
    {"SavedAtNotUtc",
     [](Json& doc) {
       // Only the UTC form ending in Z is accepted. The same instant written with an offset is
       // refused.
       doc["savedAt"] = "2026-12-12T21:30:15+01:00";
       return dumped(doc);
     },
     FileProblem::MissingField, "savedAt"},
    {"NoProgramName",
     [](Json& doc) {
       doc["program"].erase("name");
       return dumped(doc);
     },
     FileProblem::MissingField, "program.name"},
    {"NoEsc",
     [](Json& doc) {
       doc.erase("esc");
       return dumped(doc);
     },
     FileProblem::MissingField, "esc"},
    {"TypeCodeAsText",
     [](Json& doc) {
       doc["esc"]["escTypeCode"] = "819260";
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.escTypeCode"},
    {"FirmwareVersionNegative",
     [](Json& doc) {
       // The firmware version must fit an unsigned 16-bit word. -4 falls below the range and 65536
       // lies just above it.
       doc["esc"]["escFirmwareVersion"] = -4;
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.escFirmwareVersion"},
    {"FirmwareVersionAboveAWord",
     [](Json& doc) {
       doc["esc"]["escFirmwareVersion"] = 65536;
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.escFirmwareVersion"},
    {"DescriptorShort",
     [](Json& doc) {
       doc["esc"]["descriptor"] = "0001";
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.descriptor"},
    {"FamilyCodeAtOddsWithTypeCode",
     [](Json& doc) {
       // The family code, name and size are each checked against escTypeCode, and any of them at
       // odds is refused by its own name.
       doc["esc"]["familyCode"] = 100;
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.familyCode"},
    {"FamilyNameAtOddsWithTypeCode",
     [](Json& doc) {
       doc["esc"]["family"] = "ORCA";
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.family"},
    {"SizeAtOddsWithTypeCode",
     [](Json& doc) {
       doc["esc"]["size"] = 80;
       return dumped(doc);
     },
     FileProblem::MissingField, "esc.size"},
    {"UnknownFamily",
     [](Json& doc) {
       doc["esc"]["escTypeCode"] = 0x0019003C;  // family 400
       doc["esc"]["familyCode"] = 400;
       // An empty family name, so the refusal must come from the unknown code 400 that the detail
       // names.
       doc["esc"]["family"] = "";
       return dumped(doc);
     },
     FileProblem::UnknownFamily, "400"},
    {"NoAdapterVersion",
     [](Json& doc) {
       doc["adapter"].erase("version");
       return dumped(doc);
     },
     FileProblem::MissingField, "adapter.version"},
    {"NoBlock",
     [](Json& doc) {
       doc.erase("block");
       return dumped(doc);
     },
     FileProblem::MissingField, "block"},
    {"NoChecksumValid",
     [](Json& doc) {
       doc.erase("checksumValid");
       return dumped(doc);
     },
     FileProblem::MissingField, "checksumValid"},
    {"NoSettings",
     [](Json& doc) {
       doc.erase("settings");
       return dumped(doc);
     },
     FileProblem::MissingField, "settings"},
    {"BlockLength84",
     [](Json& doc) {
       std::string hex = doc["block"];
       hex.resize(168);
       // 0x54 is 84, so the first word agrees with blockLength 84. What is refused is the length
       // itself, not a mismatch.
       hex.replace(0, 2, "54");
       doc["block"] = hex;
       doc["blockLength"] = 84;
       return dumped(doc);
     },
     FileProblem::BadBlock, "84"},
    {"BlockLengthAsText",
     [](Json& doc) {
       doc["blockLength"] = "92";
       return dumped(doc);
     },
     FileProblem::BadBlock, "blockLength"},
    {"BlockOddHex",
     [](Json& doc) {
       // 184 hex characters plus one make 185, an odd count, and the detail names it.
       doc["block"] = doc["block"].get<std::string>() + "0";
       return dumped(doc);
     },
     FileProblem::BadBlock, "185"},
    {"BlockNotHex",
     [](Json& doc) {
       // Byte 1 covers characters 2 and 3 counted from 0, so the first bad character is number 3
       // counted from 1.
       doc["block"] = blockWithByte(doc, 1, "zz");
       return dumped(doc);
     },
     FileProblem::BadBlock, "character 3"},
    {"BlockLength80With92Bytes",
     [](Json& doc) {
       doc["blockLength"] = 80;
       return dumped(doc);
     },
     FileProblem::BadBlock, "92 bytes"},
    {"BlockLengthDisagreesWithFirstWord",
     [](Json& doc) {
       std::string hex = doc["block"];
       // 160 characters are 80 bytes, so blockLength matches the byte count. The first word still
       // holds the original length, and that disagreement is what is refused.
       doc["block"] = hex.substr(0, 160);
       doc["blockLength"] = 80;
       return dumped(doc);
     },
     FileProblem::BadBlock, "first word"},
    {"ChecksumMismatch",
     [](Json& doc) {
       doc["block"] = blockWithByte(doc, 16, "70");  // BEC 0x1570 = 5488 mV
       return dumped(doc);
     },
     FileProblem::BadChecksum, "checksum"},
    {"ChecksumValidFalseThoughItMatches",
     [](Json& doc) {
       // The flag must agree with the block. A false flag on a block whose checksum matches is
       // refused as well.
       doc["checksumValid"] = false;
       return dumped(doc);
     },
     FileProblem::BadChecksum, "checksumValid"},
    {"HandEditedValue",
     [](Json& doc) {
       // The block decides each value. A settings entry whose value or text differs from what the
       // block gives is refused rather than applied.
       doc["settings"]["bec-voltage"]["value"] = 6000;
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "bec-voltage"},
    {"HandEditedText",
     [](Json& doc) {
       doc["settings"]["bec-voltage"]["text"] = "6000mV";
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "bec-voltage"},
    {"HandEditedChoice",
     [](Json& doc) {
       doc["settings"]["battery-type"] = {{"value", "lifepo"}, {"text", "LiFePo"}};
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "battery-type"},
    {"ValueWithAFraction",
     [](Json& doc) {
       // A floating-point number is refused as the wrong type even though it equals the block's
       // value, so this gives MissingField, not SettingsDisagree.
       doc["settings"]["bec-voltage"]["value"] = 5600.0;  // the number the block holds, as 5600.0
       return dumped(doc);
     },
     FileProblem::MissingField, "settings.bec-voltage.value"},
    {"ValueAsText",
     [](Json& doc) {
       doc["settings"]["bec-voltage"]["value"] = "5600";
       return dumped(doc);
     },
     FileProblem::MissingField, "settings.bec-voltage.value"},
    {"OnOffAsNumber",
     [](Json& doc) {
       // A number where an on/off value belongs is reported as a disagreement, not as a wrong
       // type.
       doc["settings"]["reverse-rotation"]["value"] = 1;
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "reverse-rotation"},
    {"UnknownSetting",
     [](Json& doc) {
       doc["settings"]["bec-votlage"] = {{"value", 6000}, {"text", "6000mV"}};
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "bec-votlage"},
    {"SettingOfAnotherFamily",
     [](Json& doc) {
       // i-part belongs to ORCA, so it is refused in a TALON document even with a plausible value.
       doc["settings"]["i-part"] = {{"value", 0}, {"text", "0"}};
       return dumped(doc);
     },
     FileProblem::SettingsDisagree, "i-part"},
    {"EntryWithoutText",
     [](Json& doc) {
       doc["settings"]["bec-voltage"].erase("text");
       return dumped(doc);
     },
     FileProblem::MissingField, "settings.bec-voltage.text"},
    {"EntryNotAnObject",
     [](Json& doc) {
       doc["settings"]["bec-voltage"] = 5600;
       return dumped(doc);
     },
     FileProblem::MissingField, "settings.bec-voltage"},
    {"BackupNumberAsText",
     [](Json& doc) {
       doc["backupNumber"] = "7";
       return dumped(doc);
     },
     FileProblem::MissingField, "backupNumber"},
    {"BackupNumberNegative",
     [](Json& doc) {
       doc["backupNumber"] = -7;
       return dumped(doc);
     },
     FileProblem::MissingField, "backupNumber"},
    {"BackupNumberBeyondWhatJsonKeepsExactly",
     [](Json& doc) {
       // 2^53 is one more than the largest accepted backup number.
       doc["backupNumber"] = std::uint64_t{9007199254740992};
       return dumped(doc);
     },
     FileProblem::MissingField, "backupNumber"},
};

class ParseSettingsFileRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ParseSettingsFileRefuses, NamingTheProblem) {
  // A fresh document for each parameter, so one case's edits cannot reach another.
  Json doc = documentOf(testing::talonFile());
  const FileReadResult read = parseSettingsFile(GetParam().edit(doc));
  EXPECT_EQ(read.problem, GetParam().problem) << read.detail;
  EXPECT_FALSE(read.file);
  EXPECT_NE(read.detail.find(GetParam().detailHolds), std::string::npos) << read.detail;
}

// The test names come from each case's name, so those names must stay unique and limited to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachProblem, ParseSettingsFileRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseSettingsFile, RefusesAWarningLimitInTheShortForm) {
  // A TALON type with the ORCA image, the short form. pack-cutoff is absent there, so adding it
  // must be refused.
  Json doc = documentOf(testing::sampleFile(kTalon60, testing::kOrcaImage));
  doc["settings"]["pack-cutoff"] = {{"value", 0}, {"text", "0mV"}};
  const FileReadResult read = parseSettingsFile(doc.dump());
  EXPECT_EQ(read.problem, FileProblem::SettingsDisagree) << read.detail;
}

}  // namespace
}  // namespace trimwerk::settings
