#include "sim/demo_state_json.h"

#include <cstdint>
#include <vector>

#include "params/esc_parameter_block.h"
#include "params/little_endian.h"
#include "settings/number_text.h"
#include "settings/strict_json.h"
#include "sim/demo_presets.h"

namespace trimwerk::sim {

namespace {

using settings::decimalText;
using settings::describeJson;
using settings::Json;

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
// No nesting limit of its own: the length limit bounds the nesting, and a text that is no state
// is refused for what it holds ("found an array"), however deep it goes.
constexpr int kMaxDepth = static_cast<int>(kMaxDemoStateBytes);

// Where the type record and the descriptor keep the words the file holds.
constexpr std::size_t kEscTypeCodeOffset = 0;
constexpr std::size_t kEscBootloaderVersionOffset = 4;
constexpr std::size_t kDescriptorRevisionOffset = 2;
constexpr std::size_t kEscFirmwareVersionOffset = 4;

std::string byteCount(std::size_t count) {
  return decimalText(count) + (count == 1 ? " byte" : " bytes");
}

// Reads the state's members; the first problem wins, every later read does nothing.
class StateReader {
 public:
  explicit StateReader(const Json& state) : state_(state) {}

  const std::string& error() const { return reader_.detail(); }

  // An integer from 0 to `max`.
  std::uint64_t integer(const char* key, std::uint64_t max) {
    return reader_.integer(&state_, key, key, max);
  }

  std::uint16_t productId() {
    const Json* value = reader_.member(&state_, kProductIdKey, kProductIdKey);
    if (!value)
      return 0;
    if (const auto number = settings::jsonUnsigned(*value);
        number && (*number == link::kProductWavepuck || *number == link::kProductTuneCube))
      return static_cast<std::uint16_t>(*number);
    reader_.refuse(std::string(kProductIdKey) + ": expected 1 (WAVEPUCK) or 2 (TUNE-CUBE), found " +
                   describeJson(*value));
    return 0;
  }

  // The settings page from address 0: hexadecimal digits of either case, at most the page.
  std::vector<std::uint8_t> eeprom() {
    const Json* value = reader_.member(&state_, kEepromKey, kEepromKey);
    if (!value)
      return {};
    if (!value->is_string()) {
      refuse(kEepromKey, "expected a string of hexadecimal digits, found " + describeJson(*value));
      return {};
    }
    settings::HexDecoding decoded = settings::decodeHexDigits(value->get_ref<const std::string&>());
    if (!decoded.ok()) {
      refuse(kEepromKey, decoded.problem);
      return {};
    }
    // Any page content is taken, erased or half-written: the program must cope with what an ESC
    // may hold. Only what does not fit the page is refused.
    if (decoded.bytes.size() > kSettingsPageBytes) {
      refuse(kEepromKey, byteCount(decoded.bytes.size()) + "; the settings page has " +
                             decimalText(kSettingsPageBytes));
      return {};
    }
    return std::move(decoded.bytes);
  }

 private:
  void refuse(const char* key, const std::string& problem) {
    reader_.refuse(std::string(key) + ": " + problem);
  }

  // The state has one kind of refusal: its message says it all.
  enum class Refusal { Refused };

  const Json& state_;
  settings::JsonMemberReader<Refusal> reader_{Refusal::Refused};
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

  Json state;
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

  const settings::StrictJson parsed = settings::parseStrictJson(text, kMaxDepth);
  switch (parsed.problem) {
    case settings::StrictJson::Problem::None:
      break;
    case settings::StrictJson::Problem::NotJson:
      return refused("not valid JSON: " + parsed.detail);
    case settings::StrictJson::Problem::Refused:
      return refused(parsed.detail);
  }
  const Json& state = parsed.document;
  if (!state.is_object())
    return refused("expected a JSON object with the device's state, found " + describeJson(state));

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
