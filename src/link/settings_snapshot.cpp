#include "link/settings_snapshot.h"

#include <array>
#include <charconv>
#include <ctime>

#include "params/checksum.h"
#include "program_version.h"

namespace trimwerk {
namespace {

// `value` with at least `width` digits.
void appendNumber(std::string& text, long value, int width) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  for (auto n = static_cast<int>(end - digits.data()); n < width; ++n)
    text += '0';
  text.append(digits.data(), end);
}

}  // namespace

std::string utcTimestamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::string text;
  appendNumber(text, utc.tm_year + 1900L, 4);
  text += '-';
  appendNumber(text, utc.tm_mon + 1L, 2);
  text += '-';
  appendNumber(text, utc.tm_mday, 2);
  text += 'T';
  appendNumber(text, utc.tm_hour, 2);
  text += ':';
  appendNumber(text, utc.tm_min, 2);
  text += ':';
  appendNumber(text, utc.tm_sec, 2);
  text += 'Z';
  return text;
}

const char* adapterProductName(std::uint16_t productId) {
  return productId == kProductWavepuck ? "WAVEPUCK" : "TUNE-CUBE";
}

settings::SettingsFile settingsSnapshot(const AdapterSession& session,
                                        const EscParameterBlock& block,
                                        std::chrono::system_clock::time_point savedAt) {
  settings::SettingsFile file;
  file.savedAt = utcTimestamp(savedAt);
  file.programName = kProgramName;
  file.programVersion = kProgramVersion;
  file.esc.escTypeCode = session.escTypeCode();
  file.esc.escFirmwareVersion = session.escFirmwareVersion();
  file.esc.descriptorRevision = session.descriptorRevision();
  file.esc.escBootloaderVersion = session.escBootloaderVersion();
  file.esc.descriptor = session.escDescriptor;
  file.esc.typeRecord = session.escTypeRecord;
  file.adapter.productName = adapterProductName(session.productId);
  file.adapter.version = session.adapterVersion;
  // Only the bytes of the block's form belong to it.
  file.block = EscParameterBlock{};
  const std::size_t length =
      std::min<std::size_t>(block.blockLength(), EscParameterBlock::kCapacity);
  std::copy_n(block.bytes().begin(), length, file.block.bytes().begin());
  file.checksumValid = checksumMatches(file.block);
  return file;
}

}  // namespace trimwerk
