#include "sim/demo_state_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/little_endian.h"
#include "settings/json_parser_message.h"
#include "settings/number_text.h"
#include "sim/demo_presets.h"

namespace trimwerk::sim {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using settings::decimalText;
using settings::jsonParserMessage;

constexpr const char* kProductIdKey = "productId";
constexpr const char* kBootloaderModeKey = "bootloaderMode";
constexpr const char* kEscStatusKey = "escStatus";
constexpr const char* kAdapterVersionKey = "adapterVersion";
constexpr const char* kEscTypeCodeKey = "escTypeCode";
constexpr const char* kEscBootloaderVersionKey = "escBootloaderVersion";
constexpr const char* kDescriptorRevisionKey = "descriptorRevision";
constexpr const char* kEscFirmwareVersionKey = "escFirmwareVersion";
constexpr const char* kEepromKey = "eeprom";

constexpr std::uint64_t kU8Max = 0xFF;
constexpr std::uint64_t kU16Max = 0xFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFF;

// Where the type record and the descriptor keep the words the file holds.
constexpr std::size_t kEscTypeCodeOffset = 0;
constexpr std::size_t kEscBootloaderVersionOffset = 4;
constexpr std::size_t kDescriptorRevisionOffset = 2;
constexpr std::size_t kEscFirmwareVersionOffset = 4;

// The block starts with blockLength and blockVersion.

std::string byteCount(std::size_t count) {
  return decimalText(count) + (count == 1 ? " byte" : " bytes");
}

// What a refused value is, short enough for a one-line message.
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

// Collects the first problem; every later read does nothing once one is found.
class StateReader {
 public:
  explicit StateReader(const Json& state) : state_(state) {}

  const std::string& error() const { return error_; }

  // An integer from 0 to `max`.
  std::uint64_t integer(const char* key, std::uint64_t max) {
    const Json* value = find(key);
    if (!value)
      return 0;
    if (const auto number = nonNegativeInteger(*value); number && *number <= max)
      return *number;
    refuse(key,
           "expected an integer from 0 to " + decimalText(max) + ", found " + describe(*value));
    return 0;
  }

  std::uint16_t productId() {
    const Json* value = find(kProductIdKey);
    if (!value)
      return 0;
    if (const auto number = nonNegativeInteger(*value);
        number && (*number == link::kProductWavepuck || *number == link::kProductTuneCube))
      return static_cast<std::uint16_t>(*number);
    refuse(kProductIdKey, "expected 1 (WAVEPUCK) or 2 (TUNE-CUBE), found " + describe(*value));
    return 0;
  }

  // The settings page from address 0: hexadecimal digits of either case, at most the page.
  std::vector<std::uint8_t> eeprom() {
    const Json* value = find(kEepromKey);
    if (!value)
      return {};
    if (!value->is_string()) {
      refuse(kEepromKey, "expected a string of hexadecimal digits, found " + describe(*value));
      return {};
    }
    const auto& hex = value->get_ref<const std::string&>();
    for (std::size_t i = 0; i < hex.size(); ++i) {
      if (hexValue(hex[i]) < 0) {
        // Every character before this one is a digit, so the byte index counts characters.
        refuse(kEepromKey, "character " + decimalText(i + 1) + " is not a hexadecimal digit");
        return {};
      }
    }
    if (hex.size() % 2 != 0) {
      refuse(kEepromKey, decimalText(hex.size()) + " hexadecimal digits; a byte takes two");
      return {};
    }
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
    // Any page content is taken, erased or half-written: the program must cope with what an ESC
    // may hold. Only what does not fit the page is refused.
    if (bytes.size() > kSettingsPageBytes) {
      refuse(kEepromKey, byteCount(bytes.size()) + "; the settings page has " +
                             decimalText(kSettingsPageBytes));
      return {};
    }
    return bytes;
  }

 private:
  const Json* find(const char* key) {
    if (!error_.empty())
      return nullptr;
    const auto it = state_.find(key);
    if (it == state_.end()) {
      refuse(key, "missing");
      return nullptr;
    }
    return &*it;
  }

  // JSON integers only: 3.0 and 1e3 are refused like "3", true or null.
  static std::optional<std::uint64_t> nonNegativeInteger(const Json& value) {
    if (value.is_number_unsigned())
      return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)  // "-0"
      return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
  }

  static int hexValue(char c) { return settings::hexDigitValue(c); }

  void refuse(const char* key, const std::string& problem) {
    error_ = std::string(key) + ": " + problem;
  }

  const Json& state_;
  std::string error_;
};

DemoStateResult refused(std::string message) {
  return {std::nullopt, std::move(message)};
}

}  // namespace

std::string demoStateToJson(const SimulatedInterface& interface) {
  const SimulatedAdapter& adapter = interface.adapter;
  const std::span<const std::uint8_t> page = adapter.eeprom;
  // A block of a known form is kept as itself; any other page content (erased, half-written) is
  // kept whole, so that the device comes back exactly as it was.
  const std::uint16_t blockLength =
      params::readU16(page, params::field::blockLength.offset).value_or(0);
  const std::size_t blockBytes =
      blockLength == params::kStandardBlockLength || blockLength == params::kExtendedBlockLength
          ? std::size_t{blockLength}
          : page.size();
  std::string eeprom = settings::hexBytes(page.first(blockBytes));

  OrderedJson state;
  state[kProductIdKey] = interface.attributes.productId;
  state[kBootloaderModeKey] = adapter.identity.mode;
  state[kEscStatusKey] = adapter.identity.escStatus;
  state[kAdapterVersionKey] = adapterFirmwareVersion(adapter);
  state[kEscTypeCodeKey] = params::readU32(adapter.escTypeRecord, kEscTypeCodeOffset).value_or(0);
  state[kEscBootloaderVersionKey] =
      params::readU32(adapter.escTypeRecord, kEscBootloaderVersionOffset).value_or(0);
  state[kDescriptorRevisionKey] =
      params::readU16(adapter.escDescriptor, kDescriptorRevisionOffset).value_or(0);
  state[kEscFirmwareVersionKey] =
      params::readU16(adapter.escDescriptor, kEscFirmwareVersionOffset).value_or(0);
  state[kEepromKey] = std::move(eeprom);
  return state.dump(2) + "\n";
}

DemoStateResult demoStateFromJson(std::string_view text) {
  if (text.size() > kMaxDemoStateBytes)
    return refused(byteCount(text.size()) + " of text; a state has at most " +
                   decimalText(kMaxDemoStateBytes));

  Json state;
  try {
    state = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return refused("not valid JSON: " + jsonParserMessage(e.what()));
  }
  if (!state.is_object())
    return refused("expected a JSON object with the device's state, found " + describe(state));

  StateReader reader(state);
  const std::uint16_t productId = reader.productId();
  const auto mode = static_cast<std::uint8_t>(reader.integer(kBootloaderModeKey, kU8Max));
  const auto escStatus = static_cast<std::uint16_t>(reader.integer(kEscStatusKey, kU16Max));
  const auto adapterVersion =
      static_cast<std::uint32_t>(reader.integer(kAdapterVersionKey, kU32Max));
  const auto escTypeCode = static_cast<std::uint32_t>(reader.integer(kEscTypeCodeKey, kU32Max));
  const auto escBootloaderVersion =
      static_cast<std::uint32_t>(reader.integer(kEscBootloaderVersionKey, kU32Max));
  const auto descriptorRevision =
      static_cast<std::uint16_t>(reader.integer(kDescriptorRevisionKey, kU16Max));
  const auto escFirmwareVersion =
      static_cast<std::uint16_t>(reader.integer(kEscFirmwareVersionKey, kU16Max));
  const std::vector<std::uint8_t> block = reader.eeprom();
  if (!reader.error().empty())
    return refused(reader.error());

  SimulatedAdapter adapter = demoBaseAdapter();
  adapter.identity.mode = mode;
  adapter.identity.escStatus = escStatus;
  setAdapterFirmwareVersion(adapter, adapterVersion);
  setEscType(adapter, escTypeCode, escBootloaderVersion);
  setEscDescriptor(adapter, descriptorRevision, escFirmwareVersion);
  storeInEeprom(adapter, block);
  return {demoInterface(std::move(adapter), productId), {}};
}

}  // namespace trimwerk::sim
