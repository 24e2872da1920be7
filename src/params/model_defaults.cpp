/*
 * Fills a settings block with defaults for an ESC family and model type. Each routine writes a
 * base table of words, then the overrides of the chosen model type, then the checksum. The
 * extended TALON routine runs the TALON/VESTA routine first, then rewrites blockLength and the
 * warning limits and computes the checksum again. applyDefaultsFor picks the routine from the type
 * code and firmware version and returns which one it chose. Words that no table names keep
 * whatever the block held before.
 */
#include "params/model_defaults.h"

#include <array>
#include <span>

#include "params/checksum.h"
#include "params/esc_type.h"

namespace trimwerk::params {
namespace {

// One word the defaults write: where, how wide, what.
struct FieldValue {
  // Takes the width from the field's word type, so a table entry cannot disagree with the width
  // its field declares.
  template <typename Word>
  constexpr FieldValue(BlockField<Word> f, std::uint32_t v)
      : offset(f.offset), width(BlockField<Word>::width), value(v) {}
  std::size_t offset;
  std::size_t width;
  std::uint32_t value;
};

using Table = std::span<const FieldValue>;

// flags is not in the base tables: the model type sets it (ORCA's RC Car leaves it alone).
constexpr FieldValue kOrcaBase[] = {
    {field::blockLength, 80},  {field::blockVersion, 260},  {field::cutoffNiMh, 800},
    {field::cutoffLiPo, 3000}, {field::cutoffLiFePo, 2300}, {field::opaque14, 800},
    {field::becVoltage, 5600}, {field::opaque18, 2000},     {field::fixTiming, 5},
    {field::opaque22, 0xFFFF}, {field::opaque24, 0xFFFF},   {field::opaque26, 0xFFFF},
    {field::opaque28, 409},    {field::opaque30, 409},      {field::opaque32, 245},
    {field::slewRatePos, 500}, {field::slewRateNeg, 200},   {field::spoolUpTime, 12000},
    {field::pPart, 4},         {field::iPartRiComp, 4},     {field::capacityLimit, 128},
    {field::opaque48, 30000},  {field::opaque52, 500},      {field::opaque54, 5000},
    {field::opaque56, 10000},  {field::opaque58, 5},        {field::opaque60, 100},
};

constexpr FieldValue kTalonVestaBase[] = {
    {field::blockLength, 80},   {field::blockVersion, 1024}, {field::cutoffNiMh, 800},
    {field::cutoffLiPo, 3000},  {field::cutoffLiFePo, 2300}, {field::opaque14, 1000},
    {field::becVoltage, 5600},  {field::opaque18, 2000},     {field::fixTiming, 5},
    {field::opaque22, 0},       {field::opaque24, 0},        {field::opaque26, 0},
    {field::opaque28, 327},     {field::opaque30, 204},      {field::opaque32, 40},
    {field::slewRatePos, 4000}, {field::slewRateNeg, 200},   {field::spoolUpTime, 12000},
    {field::pPart, 4},          {field::iPartRiComp, 4},     {field::capacityLimit, 0},
    {field::opaque48, 30000},   {field::opaque52, 300},      {field::opaque58, 81},
    {field::opaque60, 100},     {field::opaque62, 100},      {field::opaque64, 0},
    {field::opaque66, 4096},    {field::opaque68, 24000},    {field::poleCount, 2},
    {field::gearRatio, 100},
};

// Overrides by model type, applied after the base table; index 0 is the sail plane.
constexpr FieldValue kOrcaSail[] = {{field::flags, 0x00000315}, {field::opaque14, 400}};
constexpr FieldValue kOrcaSports[] = {{field::flags, 0x00000214}};
constexpr FieldValue kOrcaHeli[] = {{field::flags, 0x00001224}, {field::opaque32, 2048}};
// The empty table at index 3 writes nothing, so the car keeps the flags and every other word as
// the block held them before.
constexpr std::array<Table, 4> kOrcaOverrides = {kOrcaSail, kOrcaSports, kOrcaHeli, Table{}};

constexpr FieldValue kTalonSail[] = {
    {field::flags, 0x00010315}, {field::opaque14, 500}, {field::slewRatePos, 1000}};
constexpr FieldValue kTalonSports[] = {{field::flags, 0x00010214}, {field::slewRatePos, 1000}};
constexpr FieldValue kTalonHeli[] = {{field::flags, 0x00015224}, {field::slewRatePos, 8000},
                                     {field::slewRateNeg, 4000}, {field::opaque58, 40},
                                     {field::opaque28, 1365},    {field::opaque30, 0},
                                     {field::opaque32, 1365}};
constexpr FieldValue kTalonCar[] = {{field::flags, 0x0003A207},
                                    {field::slewRatePos, 200},
                                    {field::slewRateNeg, 100},
                                    {field::opaque60, 100}};
constexpr std::array<Table, 4> kTalonVestaOverrides = {kTalonSail, kTalonSports, kTalonHeli,
                                                       kTalonCar};

// Only size number 200 counts as large, and it takes the higher motor and BEC current limits in
// the extended defaults.
constexpr std::uint16_t kLargeSizeNumber = 200;

void write(EscParameterBlock& block, Table table) {
  for (const FieldValue& v : table) {
    // Width 2 is written as a u16 word and any other width as a u32. Every entry carries 2 or 4
    // from its field.
    if (v.width == 2)
      block.set(U16Field{v.offset}, static_cast<std::uint16_t>(v.value));
    else
      block.set(U32Field{v.offset}, v.value);
  }
}

std::size_t overrideIndex(ModelType type) {
  // Maps ModelType values 1..4 to indices 0..3. Callers check isValidModelType first, because 0
  // would wrap to the largest size_t.
  return static_cast<std::size_t>(type) - 1;
}

void applyStandard(EscParameterBlock& block, ModelType type, Table base,
                   const std::array<Table, 4>& overrides) {
  // An invalid model type leaves the block untouched, checksum included.
  if (!isValidModelType(type))
    return;
  write(block, base);
  write(block, overrides[overrideIndex(type)]);
  // The checksum comes last, after blockLength is written, so checksumField picks the word of the
  // form just set.
  storeChecksum(block);
}

}  // namespace

bool isValidModelType(ModelType type) {
  const int value = static_cast<int>(type);
  return value >= 1 && value <= 4;
}

void applyOrcaDefaults(EscParameterBlock& block, ModelType type) {
  applyStandard(block, type, kOrcaBase, kOrcaOverrides);
}

void applyTalonVestaDefaults(EscParameterBlock& block, ModelType type) {
  applyStandard(block, type, kTalonVestaBase, kTalonVestaOverrides);
}

void applyExtendedTalonDefaults(EscParameterBlock& block, ModelType type,
                                std::uint16_t sizeNumber) {
  if (!isValidModelType(type))
    return;
  // This pass writes an 80-byte block with its checksum at 76. The writes below then turn it into
  // the 92-byte form.
  applyTalonVestaDefaults(block, type);
  const bool large = sizeNumber == kLargeSizeNumber;
  // capacityWarning is not listed and keeps what the block held. Size 200 gives 250 and 12500; any
  // other size gives 200 and 8750.
  const FieldValue limits[] = {
      {field::blockLength, 92},
      {field::packCutoff, 14300},
      {field::maxMotorCurrent, large ? 250u : 200u},
      {field::maxFetTemp, 90},
      {field::maxBecTemp, 90},
      {field::maxBecCurrent, large ? 12500u : 8750u},
  };
  write(block, limits);
  // Computed again because blockLength 92 moves the checksum to offset 88 and covers the limit
  // words. The standard checksum at 76 is now overwritten by packCutoff and maxMotorCurrent.
  storeChecksum(block);
}

DefaultsRoutine defaultsRoutineFor(std::uint32_t escTypeCode, std::uint16_t escFirmwareVersion) {
  // Type code 0xC8064 (family 200, size 100) with firmware 4 gives ExtendedTalon; with firmware 3
  // it gives TalonVesta.
  switch (familyCode(escTypeCode)) {
    case kFamilyOrca:
      return DefaultsRoutine::Orca;
    case kFamilyTalon:
      // The form the ESC keeps its settings in chooses the routine.
      return blockLengthKeptBy(escTypeCode, escFirmwareVersion) == kExtendedBlockLength
                 ? DefaultsRoutine::ExtendedTalon
                 : DefaultsRoutine::TalonVesta;
    case kFamilyVestaZev:
      return DefaultsRoutine::TalonVesta;
    // Any unknown family, 0 included, yields None.
    default:
      return DefaultsRoutine::None;
  }
}

DefaultsRoutine applyDefaultsFor(EscParameterBlock& block, ModelType type,
                                 std::uint32_t escTypeCode, std::uint16_t escFirmwareVersion) {
  const DefaultsRoutine routine = defaultsRoutineFor(escTypeCode, escFirmwareVersion);
  // With None the block is left unchanged, and the caller learns this from the returned routine.
  switch (routine) {
    case DefaultsRoutine::Orca:
      applyOrcaDefaults(block, type);
      break;
    case DefaultsRoutine::TalonVesta:
      applyTalonVestaDefaults(block, type);
      break;
    case DefaultsRoutine::ExtendedTalon:
      applyExtendedTalonDefaults(block, type, sizeNumber(escTypeCode));
      break;
    case DefaultsRoutine::None:
      break;
  }
  return routine;
}

}  // namespace trimwerk::params
