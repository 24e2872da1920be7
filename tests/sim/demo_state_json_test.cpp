/*
 * Tests the conversion of a simulated device to and from its JSON state text. Writing is checked
 * against the talon state typed by hand in the support header. Reading is checked by a round trip
 * over every preset, which must give back an equal device and identical text. Refusals are checked
 * against a table of broken texts, each of which must fail with one exact message. Broken texts
 * are built from the talon state by helpers that swap or drop a single line, so most cases differ
 * from a valid state in one place only.
 */
#include "sim/demo_state_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/little_endian.h"
#include "sim/demo_presets.h"
#include "sim/demo_state_support.h"
#include "support/hex.h"

namespace trimwerk::sim {
namespace {

using trimwerk::testing::kTalonEepromHex;
using trimwerk::testing::kTalonExtEepromHex;
using trimwerk::testing::talonStateJson;

// The talon state with the value of `key` replaced by `raw` JSON text (one line per key).
std::string withValue(const std::string& key, const std::string& raw) {
  std::string text = talonStateJson();
  const std::string marker = "\"" + key + "\": ";
  // The key must be in the text. start lands just past `"key": `, and end stops at the line's
  // newline but steps back over a trailing comma so that the comma stays. For example, replacing
  // escStatus with 70000 turns `"escStatus": 3,` into `"escStatus": 70000,`. The last key, eeprom,
  // has no comma to keep.
  const std::size_t start = text.find(marker) + marker.size();
  std::size_t end = text.find('\n', start);
  if (text[end - 1] == ',')
    --end;
  return text.replace(start, end - start, raw);
}

// The state `text` without the line of `key`.
std::string withoutKey(const std::string& key, std::string text = talonStateJson()) {
  // start is the first character of the key's line, found by searching back from the key for the
  // newline before it; the erase then takes that whole line with its newline.
  const std::size_t start = text.rfind('\n', text.find("\"" + key + "\"")) + 1;
  text.erase(start, text.find('\n', start) + 1 - start);
  // If the erased line was the last member, the closing brace now sits at start and start - 2 is
  // the comma ending the line before, since start - 1 is its newline. For example, dropping eeprom
  // leaves escFirmwareVersion last, so its comma goes.
  if (text.compare(start, 1, "}") == 0)
    text.erase(start - 2, 1);  // the comma behind the new last value
  return text;
}

// The hex is put in as given, between quotes, so tests can pass digits no writer would produce.
std::string withEeprom(const std::string& hex) {
  return withValue("eeprom", "\"" + hex + "\"");
}

TEST(DemoStateJson, WritesTheTalonPresetAsTypedByHand) {
  // The written preset must match the typed text character for character, including indentation,
  // member order and the final newline.
  EXPECT_EQ(demoStateToJson(*demoPresetInterface("talon")), talonStateJson());
}

TEST(DemoStateJson, WritesAnExtendedBlockAsAll92Bytes) {
  const std::string json = demoStateToJson(*demoPresetInterface("talon-ext"));
  // The extended block appears as its hex digits and nothing more, directly followed by the
  // closing quote and newline.
  EXPECT_NE(json.find(std::string("\"eeprom\": \"") + kTalonExtEepromHex + "\"\n"), json.npos)
      << json;
  // These differ from the talon's 1024 and 3, so they come from this preset's own descriptor.
  EXPECT_NE(json.find("\"descriptorRevision\": 1025,"), json.npos);
  EXPECT_NE(json.find("\"escFirmwareVersion\": 4,"), json.npos);
}

TEST(DemoStateJson, WritesTheVersionTheAdapterReportsInItsMode) {
  auto interface = *demoPresetInterface("bootloader");
  // Set to a value that must not show up: the written adapterVersion is expected to be 131072
  // rather than 0x11111100.
  interface.adapter.identity.adapterVersion = 0x11111100;  // not reported in bootloader mode
  const std::string json = demoStateToJson(interface);
  EXPECT_NE(json.find("\"bootloaderMode\": 1,"), json.npos);
  EXPECT_NE(json.find("\"adapterVersion\": 131072,"), json.npos) << json;  // flash word 0x00020000
}

// Parameterised by preset name; each name from demoPresetNames becomes one test.
class DemoStateRoundTrip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(DemoStateRoundTrip, GivesBackTheSameDevice) {
  const auto original = demoPresetInterface(GetParam());
  ASSERT_TRUE(original);
  const std::string json = demoStateToJson(*original);
  // The round trip must hold twice over. Reading the written text gives a device equal to the
  // preset as a whole, and writing that device again gives the same text.
  const DemoStateResult back = demoStateFromJson(json);
  ASSERT_TRUE(back.interface) << back.error;
  // A successful read leaves error empty, the same either-or the fuzzer checks on any input.
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(*back.interface, *original);
  EXPECT_EQ(demoStateToJson(*back.interface), json);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, DemoStateRoundTrip,
                         ::testing::ValuesIn(demoPresetNames().begin(), demoPresetNames().end()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so hyphens
                           // are dropped: talon-ext gives talonext.
                           std::string name(info.param);
                           std::erase(name, '-');
                           return name;
                         });

TEST(DemoStateFromJson, TakesEveryFieldFromTheText) {
  // productId goes through withValue. Each key in the list below is followed by a comma in the
  // talon text, so the loop replaces up to that comma. Every value differs from the talon's, so a
  // field read from the wrong place, or left at the preset, shows up.
  std::string text = withValue("productId", "2");
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, std::string>>{{"bootloaderMode", "7"},
                                                        {"escStatus", "65535"},
                                                        {"adapterVersion", "4294967295"},
                                                        {"escTypeCode", "1228900"},
                                                        {"escBootloaderVersion", "84148994"},
                                                        {"descriptorRevision", "65534"},
                                                        {"escFirmwareVersion", "65535"}}) {
    const std::string marker = "\"" + key + "\": ";
    const std::size_t start = text.find(marker) + marker.size();
    // Replacing up to the next comma works only for keys that are not last.
    text.replace(start, text.find(',', start) - start, value);
  }
  const DemoStateResult result = demoStateFromJson(text);
  ASSERT_TRUE(result.interface) << result.error;
  const SimulatedInterface& device = *result.interface;
  // The path follows the product: productId 2 alone turns the device into the tune-cube one.
  EXPECT_EQ(device.path, "demo:tune-cube");
  EXPECT_EQ(device.attributes.productId, 2);
  EXPECT_EQ(device.adapter.identity.mode, 7);
  EXPECT_EQ(device.adapter.identity.escStatus, 65535);
  // adapterVersion is expected both in the identity and in the second flash word.
  EXPECT_EQ(device.adapter.identity.adapterVersion, 0xFFFFFFFFu);
  EXPECT_EQ(device.adapter.flashInfo[1], 0xFFFFFFFFu);
  // The type fields land as 32-bit words at offsets 0 and 4 of the type record. The descriptor
  // fields land as 16-bit words at offsets 2 and 4 of the descriptor.
  EXPECT_EQ(params::readU32(device.adapter.escTypeRecord, 0), 1228900u);
  EXPECT_EQ(params::readU32(device.adapter.escTypeRecord, 4), 84148994u);
  EXPECT_EQ(params::readU16(device.adapter.escDescriptor, 2), 65534);
  EXPECT_EQ(params::readU16(device.adapter.escDescriptor, 4), 65535);
}

TEST(DemoStateFromJson, ReadsUpperCaseHexAndPutsTheBlockIntoAnErasedPage) {
  // The cast to unsigned char keeps toupper defined for every char value.
  std::string upper = kTalonExtEepromHex;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const DemoStateResult result = demoStateFromJson(withEeprom(upper));
  ASSERT_TRUE(result.interface) << result.error;
  const auto expected = trimwerk::testing::bytesFromHex(kTalonExtEepromHex);
  const auto& page = result.interface->adapter.eeprom;
  // The page holds 128 bytes: the 92 bytes read fill its start, and bytes 92 to 127 stay 0xFF as
  // in an erased page.
  ASSERT_EQ(page.size(), 128u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page.begin()));
  EXPECT_TRUE(std::all_of(page.begin() + 92, page.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(DemoStateFromJson, IgnoresKeysItDoesNotKnow) {
  std::string text = talonStateJson();
  // Position 2 is just after the opening brace and its newline, so the unknown members come first.
  // The nested object with an array shows that such values are skipped whole.
  text.insert(2, "\"comment\": \"my ESC\",\n  \"futureField\": {\"a\": [1, 2]},\n  ");
  const DemoStateResult result = demoStateFromJson(text);
  ASSERT_TRUE(result.interface) << result.error;
  // Equal to the talon preset, so the unknown keys change nothing.
  EXPECT_EQ(*result.interface, *demoPresetInterface("talon"));
}

// One refusal: the test's name, the text to read and the exact error expected.
struct RefusalCase {
  const char* name;
  std::string text;
  std::string message;
};

// gtest prints a failing parameter through this, so only the name appears rather than the whole
// text.
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
  *out << refusal.name;
}

std::vector<RefusalCase> refusalCases() {
  return {
      {"EmptyText", "",
       "not valid JSON: parse error at line 1, column 1: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
      {"CutShort", talonStateJson().substr(0, 40),
       "not valid JSON: parse error at line 3, column 21: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
      {"NotAnObject", "[1, 2]", "expected a JSON object with the device's state, found an array"},
      {"ANumber", "3", "expected a JSON object with the device's state, found 3"},
      {"MissingProductId", withoutKey("productId"), "productId: missing"},
      {"MissingEscStatus", withoutKey("escStatus"), "escStatus: missing"},
      {"MissingEeprom", withoutKey("eeprom"), "eeprom: missing"},
      {"ProductIdThree", withValue("productId", "3"),
       "productId: expected 1 (WAVEPUCK) or 2 (TUNE-CUBE), found 3"},
      {"ProductIdZero", withValue("productId", "0"),
       "productId: expected 1 (WAVEPUCK) or 2 (TUNE-CUBE), found 0"},
      {"ProductIdString", withValue("productId", "\"1\""),
       "productId: expected 1 (WAVEPUCK) or 2 (TUNE-CUBE), found a string"},
      {"ModeAboveU8", withValue("bootloaderMode", "256"),
       "bootloaderMode: expected an integer from 0 to 255, found 256"},
      {"ModeBoolean", withValue("bootloaderMode", "false"),
       "bootloaderMode: expected an integer from 0 to 255, found false"},
      {"EscStatusAboveU16", withValue("escStatus", "70000"),
       "escStatus: expected an integer from 0 to 65535, found 70000"},
      {"EscStatusNegative", withValue("escStatus", "-1"),
       "escStatus: expected an integer from 0 to 65535, found -1"},
      {"EscStatusString", withValue("escStatus", "\"3\""),
       "escStatus: expected an integer from 0 to 65535, found a string"},
      {"EscStatusFraction", withValue("escStatus", "3.0"),
       "escStatus: expected an integer from 0 to 65535, found 3.0"},
      {"EscStatusNull", withValue("escStatus", "null"),
       "escStatus: expected an integer from 0 to 65535, found null"},
      {"AdapterVersionAboveU32", withValue("adapterVersion", "4294967296"),
       "adapterVersion: expected an integer from 0 to 4294967295, found 4294967296"},
      {"EscTypeCodeExponent", withValue("escTypeCode", "1e3"),
       "escTypeCode: expected an integer from 0 to 4294967295, found 1000.0"},
      {"EscBootloaderVersionArray", withValue("escBootloaderVersion", "[1]"),
       "escBootloaderVersion: expected an integer from 0 to 4294967295, found an array"},
      {"DescriptorRevisionAboveU16", withValue("descriptorRevision", "65536"),
       "descriptorRevision: expected an integer from 0 to 65535, found 65536"},
      {"EscFirmwareVersionObject", withValue("escFirmwareVersion", "{}"),
       "escFirmwareVersion: expected an integer from 0 to 65535, found an object"},
      {"EepromNumber", withValue("eeprom", "5"),
       "eeprom: expected a string of hexadecimal digits, found 5"},
      {"EepromWithSpaces", withEeprom("50 00 00 04"),
       "eeprom: character 3 is not a hexadecimal digit"},
      {"EepromWithPrefix", withEeprom(std::string("0x") + kTalonEepromHex),
       "eeprom: character 2 is not a hexadecimal digit"},
      {"EepromOddDigits", withEeprom(std::string(kTalonEepromHex) + "f"),
       "eeprom: 161 hexadecimal digits; a byte takes two"},
      {"EepromLongerThanThePage", withEeprom(std::string(258, 'f')),
       "eeprom: 129 bytes; the settings page has 128"},
      // Which of two values would count is not for the reader to guess, as in a settings file.
      {"EscStatusTwice", withValue("escStatus", "3, \"escStatus\": 0"),
       "member \"escStatus\" appears twice in one object"},
      // Fields are checked in file order; the first problem is the one reported.
      {"FirstProblemWins", withoutKey("productId", withValue("escStatus", "true")),
       "productId: missing"},
  };
}

// Parameterised by RefusalCase; each instance is named after its name field.
class DemoStateRefusal : public ::testing::TestWithParam<RefusalCase> {};

// An ESC may hold anything in its settings page: an erased page, a half-written block, a block of
// a length the program never writes. The state keeps it as it is, so the program can be tried
// against it.
TEST(DemoStateFromJson, TakesAnySettingsPage) {
  std::string block92As80 = kTalonExtEepromHex;
  // The extended block with its first two hex digits swapped for the short block's first two, a
  // block the program would not write itself.
  block92As80.replace(0, 2, "50");
  // These range from an empty page through partial blocks to 256 f digits, which fill all 128
  // bytes and leave nothing to pad.
  const std::string pages[] = {"",          "500000", "50000004140201",
                               block92As80, "4000",   std::string(256, 'f')};
  for (const std::string& page : pages) {
    const DemoStateResult result = demoStateFromJson(withEeprom(page));
    ASSERT_TRUE(result.interface.has_value()) << page << ": " << result.error;
    const auto& eeprom = result.interface->adapter.eeprom;
    const auto bytes = trimwerk::testing::bytesFromHex(page);
    // Only the bytes the file gives are compared here.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), eeprom.begin())) << page;
    // Beyond what the file holds the page reads as erased.
    for (std::size_t i = bytes.size(); i < eeprom.size(); ++i)
      EXPECT_EQ(eeprom[i], 0xFF) << page << " byte " << i;
  }
}

TEST(DemoStateToJson, KeepsAnErasedPageWhole) {
  auto erased = demoPresetInterface("erased");
  ASSERT_TRUE(erased.has_value());
  const std::string json = demoStateToJson(*erased);
  // An all-0xFF page is written as all 256 digits rather than shortened, and reading it back gives
  // the same 128 bytes.
  EXPECT_NE(json.find("\"eeprom\": \"" + std::string(256, 'f') + "\""), json.npos) << json;
  const DemoStateResult back = demoStateFromJson(json);
  ASSERT_TRUE(back.interface.has_value()) << back.error;
  EXPECT_EQ(back.interface->adapter.eeprom, erased->adapter.eeprom);
}

TEST_P(DemoStateRefusal, NamesTheFieldAndTheProblem) {
  // Every refusal gives no device and exactly the table's message.
  const DemoStateResult result = demoStateFromJson(GetParam().text);
  EXPECT_FALSE(result.interface.has_value());
  EXPECT_EQ(result.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, DemoStateRefusal, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DemoStateFromJson, RefusesTextLongerThanAnyStateUnread) {
  std::string text = talonStateJson();
  // 70000 padding characters in an otherwise valid state push the text past 65536 bytes, so the
  // refusal comes from the length alone. The message gives the actual size.
  text.insert(2, "\"padding\": \"" + std::string(70000, 'x') + "\",\n  ");
  const DemoStateResult result = demoStateFromJson(text);
  EXPECT_FALSE(result.interface.has_value());
  EXPECT_EQ(result.error,
            std::to_string(text.size()) + " bytes of text; a state has at most 65536");
}

TEST(DemoStateFromJson, ParserMessagesStayOnOnePrintableLine) {
  // A long broken literal full of control and non-ASCII bytes.
  const std::string text = "{\"escStatus\": t" + std::string(500, '\x01') + "\xC3\xA4}";
  const DemoStateResult result = demoStateFromJson(text);
  ASSERT_FALSE(result.interface.has_value());
  // The input holds 500 control bytes and a two-byte UTF-8 character. Even so, the message must
  // start with the parser's prefix, stay within 200 characters and hold only printable ASCII, 0x20
  // to 0x7E.
  EXPECT_EQ(result.error.rfind("not valid JSON: parse error at line 1, column ", 0), 0u)
      << result.error;
  EXPECT_LE(result.error.size(), 200u);
  EXPECT_TRUE(std::all_of(result.error.begin(), result.error.end(),
                          [](char c) { return c >= 0x20 && c <= 0x7E; }));
}

TEST(DemoStateFromJson, SurvivesDeepNesting) {
  // 30000 nested arrays. Parsing must get through them, because the error expected is the one for
  // a top-level array, not a parse error.
  const std::string text = std::string(30000, '[') + std::string(30000, ']');
  const DemoStateResult result = demoStateFromJson(text);
  EXPECT_FALSE(result.interface.has_value());
  EXPECT_EQ(result.error, "expected a JSON object with the device's state, found an array");
}

}  // namespace
}  // namespace trimwerk::sim
