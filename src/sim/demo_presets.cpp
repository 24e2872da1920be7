#include "sim/demo_presets.h"

#include <algorithm>
#include <array>

#include "params/checksum.h"
#include "params/esc_parameter_block.h"
#include "params/model_defaults.h"

namespace trimwerk::sim {

namespace {

// A common motor for model planes; every ESC preset carries it.
constexpr std::uint16_t kDemoPoleCount = 14;
// ORCA defaults leave the gear ratio to the ESC; a demonstration ORCA drives its motor directly.
constexpr std::uint16_t kDirectDriveGearRatio = 100;

// The adapter reports any mode other than 0 as its bootloader.
constexpr std::uint8_t kBootloaderMode = 1;
// What an adapter reports when no ESC answers it.
constexpr std::uint16_t kNoEscStatus = 0;
// The bootloader reports the firmware version from the second flash information word.
constexpr std::size_t kFlashVersionWord = 1;

enum class BlockForm { Orca, TalonVesta, ExtendedTalon };

struct EscPresetValues {
  std::string_view name;
  std::string_view summary;
  std::uint16_t familyCode;
  std::uint16_t sizeNumber;
  BlockForm form;
  std::uint32_t adapterVersion;  // shown as "2.1" and so on: its low byte is 0
  std::uint32_t escBootloaderVersion;
  std::uint16_t descriptorRevision;
  std::uint16_t escFirmwareVersion;
};

constexpr std::array<EscPresetValues, 4> kEscPresets{{
    {"orca", "ORCA 60, 80-byte block", params::kFamilyOrca, 60, BlockForm::Orca, 0x00020100,
     0x00000104, 260, 2},
    {"talon", "TALON 160, 80-byte block", params::kFamilyTalon, 160, BlockForm::TalonVesta,
     0x00020300, 0x00000201, 1024, 3},
    {"talon-ext", "TALON 200, 92-byte block with warning limits", params::kFamilyTalon, 200,
     BlockForm::ExtendedTalon, 0x00020400, 0x00000202, 1025, 4},
    {"vesta", "VESTA Zev 120, 80-byte block", params::kFamilyVestaZev, 120, BlockForm::TalonVesta,
     0x00020500, 0x00000301, 1024, 1},
}};

// The two adapters without a usable ESC keep the TALON of "talon" behind them, so that a state
// file needs only escStatus 3 or bootloaderMode 0 to bring it in.
constexpr std::string_view kNoEscName = "no-esc";
constexpr std::string_view kNoEscSummary = "WAVEPUCK without a ready ESC";
constexpr std::uint32_t kNoEscAdapterVersion = 0x00020200;
constexpr std::string_view kBootloaderName = "bootloader";
constexpr std::string_view kBootloaderSummary = "WAVEPUCK in bootloader mode";
constexpr std::uint32_t kBootloaderAdapterVersion = 0x00020000;

// The TALON of "talon" whose settings page was erased by a write that never finished.
constexpr std::string_view kErasedName = "erased";
constexpr std::string_view kErasedSummary = "TALON 160 whose settings page is erased";

constexpr const EscPresetValues& kTalonPreset = kEscPresets[1];

constexpr std::array<std::string_view, 7> kPresetNames{
    kEscPresets[0].name, kEscPresets[1].name, kEscPresets[2].name, kEscPresets[3].name,
    kErasedName,         kNoEscName,          kBootloaderName,
};

const EscPresetValues* findEscPreset(std::string_view name) {
  const auto it = std::find_if(kEscPresets.begin(), kEscPresets.end(),
                               [name](const EscPresetValues& p) { return p.name == name; });
  return it == kEscPresets.end() ? nullptr : &*it;
}

// The family's "Sports plane" defaults with the demonstration motor, checksummed for its form.
params::EscParameterBlock demoBlock(const EscPresetValues& preset) {
  params::EscParameterBlock block;
  switch (preset.form) {
    case BlockForm::Orca:
      applyOrcaDefaults(block, params::ModelType::SportsPlane);
      block.set(params::field::gearRatio, kDirectDriveGearRatio);
      break;
    case BlockForm::TalonVesta:
      applyTalonVestaDefaults(block, params::ModelType::SportsPlane);
      break;
    case BlockForm::ExtendedTalon:
      applyExtendedTalonDefaults(block, params::ModelType::SportsPlane, preset.sizeNumber);
      break;
  }
  block.set(params::field::poleCount, kDemoPoleCount);
  storeChecksum(block);
  return block;
}

SimulatedAdapter escPresetAdapter(const EscPresetValues& preset) {
  SimulatedAdapter adapter = demoBaseAdapter();
  setAdapterFirmwareVersion(adapter, preset.adapterVersion);
  setEscType(adapter, (std::uint32_t{preset.familyCode} << 12) | preset.sizeNumber,
             preset.escBootloaderVersion);
  setEscDescriptor(adapter, preset.descriptorRevision, preset.escFirmwareVersion);
  const params::EscParameterBlock block = demoBlock(preset);
  storeInEeprom(adapter, std::span(block.bytes()).first(block.blockLength()));
  return adapter;
}

}  // namespace

std::span<const std::string_view> demoPresetNames() {
  return kPresetNames;
}

std::string_view demoPresetSummary(std::string_view name) {
  if (const EscPresetValues* preset = findEscPreset(name))
    return preset->summary;
  if (name == kErasedName)
    return kErasedSummary;
  if (name == kNoEscName)
    return kNoEscSummary;
  if (name == kBootloaderName)
    return kBootloaderSummary;
  return {};
}

std::optional<SimulatedAdapter> demoPreset(std::string_view name) {
  if (const EscPresetValues* preset = findEscPreset(name))
    return escPresetAdapter(*preset);
  if (name == kErasedName) {
    SimulatedAdapter adapter = escPresetAdapter(kTalonPreset);
    std::fill(adapter.eeprom.begin(), adapter.eeprom.end(), kErasedByte);
    return adapter;
  }
  if (name == kNoEscName || name == kBootloaderName) {
    SimulatedAdapter adapter = escPresetAdapter(kTalonPreset);
    if (name == kNoEscName) {
      adapter.identity.escStatus = kNoEscStatus;
      setAdapterFirmwareVersion(adapter, kNoEscAdapterVersion);
    } else {
      adapter.identity.mode = kBootloaderMode;
      setAdapterFirmwareVersion(adapter, kBootloaderAdapterVersion);
    }
    return adapter;
  }
  return std::nullopt;
}

SimulatedAdapter demoBaseAdapter() {
  SimulatedAdapter adapter = sampleAdapter();
  std::fill(adapter.eeprom.begin(), adapter.eeprom.end(), kErasedByte);
  return adapter;
}

void setAdapterFirmwareVersion(SimulatedAdapter& adapter, std::uint32_t version) {
  adapter.identity.adapterVersion = version;
  adapter.flashInfo[kFlashVersionWord] = version;
}

std::uint32_t adapterFirmwareVersion(const SimulatedAdapter& adapter) {
  return adapter.identity.mode == 0 ? adapter.identity.adapterVersion
                                    : adapter.flashInfo[kFlashVersionWord];
}

std::string demoDevicePath(std::uint16_t productId) {
  return productId == link::kProductWavepuck ? "demo:wavepuck" : "demo:tune-cube";
}

SimulatedInterface demoInterface(SimulatedAdapter adapter, std::uint16_t productId) {
  SimulatedInterface interface = adapterInterface(demoDevicePath(productId), productId);
  interface.adapter = std::move(adapter);
  return interface;
}

std::optional<SimulatedInterface> demoPresetInterface(std::string_view name) {
  auto adapter = demoPreset(name);
  if (!adapter)
    return std::nullopt;
  return demoInterface(std::move(*adapter));
}

}  // namespace trimwerk::sim
