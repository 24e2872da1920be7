/*
 * Walks a HID report descriptor item by item and adds up, per report kind and report ID, the bits
 * that each Input, Output and Feature item declares from the Report Size and Report Count in
 * force. Parser::run drives the walk. mainItem and globalItem update the shared global state, the
 * Push stack, the collection depth and the Report ID flags, and the first error ends the walk.
 * Afterwards run checks that every collection is closed and that an input or output report exists.
 * ReportBits::byteLength then turns the largest report of each kind into bytes; Feature reports
 * are summed and bounded but give no length.
 */
#include "hid/report_descriptor.h"

#include <array>
#include <bitset>
#include <cstddef>

#include "params/little_endian.h"

namespace trimwerk::hid {
namespace {

// Item prefix byte: bits 0..1 data size code, bits 2..3 type, bits 4..7 tag.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeGlobal = 1;

constexpr std::uint8_t kMainInput = 0x8;
constexpr std::uint8_t kMainOutput = 0x9;
constexpr std::uint8_t kMainCollection = 0xA;
constexpr std::uint8_t kMainFeature = 0xB;
constexpr std::uint8_t kMainEndCollection = 0xC;

constexpr std::uint8_t kGlobalReportSize = 0x7;
constexpr std::uint8_t kGlobalReportId = 0x8;
constexpr std::uint8_t kGlobalReportCount = 0x9;
constexpr std::uint8_t kGlobalPush = 0xA;
constexpr std::uint8_t kGlobalPop = 0xB;

// Report IDs index arrays of 256 entries: slot 0 for unnumbered reports, 1 to 255 for numbered
// ones.
constexpr std::uint32_t kMaxReportId = 255;
// The capabilities hold each length in 16 bits, the report ID byte included.
constexpr std::uint64_t kMaxReportBits = (0xFFFFull - 1) * 8;

enum ReportKind : std::size_t { kInput, kOutput, kFeature, kReportKinds };

// The part of the global item state that the report lengths depend on.
struct GlobalState {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;  // 0: no Report ID item seen yet
};

// Bits declared so far for each report, by kind and report ID (index 0 for unnumbered reports).
struct ReportBits {
  std::array<std::array<std::uint64_t, kMaxReportId + 1>, kReportKinds> bits{};
  // Set for every report an item declared, even one of zero bits, so such a report still counts as
  // present.
  std::array<std::bitset<kMaxReportId + 1>, kReportKinds> present{};

  // Bytes of the largest report of a kind plus the report ID byte; 0 when there is none.
  std::uint32_t byteLength(ReportKind kind) const {
    if (present[kind].none())
      return 0;
    std::uint64_t largest = 0;
    for (std::size_t id = 0; id <= kMaxReportId; ++id) {
      if (present[kind][id] && bits[kind][id] > largest)
        largest = bits[kind][id];
    }
    // Rounds up to whole bytes and adds the ID byte: a largest report of 13 bits gives (13 + 7) /
    // 8 + 1 = 3. kMaxReportBits keeps the result within 16 bits.
    return static_cast<std::uint32_t>((largest + 7) / 8 + 1);
  }
};

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> descriptor) : descriptor_(descriptor) {}

  ReportDescriptorResult run() {
    ReportDescriptorResult result;
    std::size_t offset = 0;
    // The walk stops at the first error. A long item that fails leaves offset where it was, and
    // this condition is what ends the loop then.
    while (offset < descriptor_.size() && result.ok()) {
      const std::uint8_t prefix = descriptor_[offset];
      if (prefix == kLongItemPrefix) {
        result.error = skipLongItem(offset);
        continue;
      }
      const std::size_t sizeCode = prefix & 0x3;
      const std::size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
      // Written so that nothing wraps: offset is below the size here, so size - offset - 1 is at
      // least 0.
      if (dataSize > descriptor_.size() - offset - 1) {
        result.error = ReportDescriptorError::Truncated;
        break;
      }
      std::uint32_t data = 0;
      if (dataSize > 0)
        data = params::readLittleEndian(descriptor_, offset + 1, dataSize).value();
      const auto type = static_cast<std::uint8_t>((prefix >> 2) & 0x3);
      const auto tag = static_cast<std::uint8_t>(prefix >> 4);
      if (type == kTypeMain)
        result.error = mainItem(tag);
      else if (type == kTypeGlobal)
        result.error = globalItem(tag, data);
      // Local items and reserved types say nothing about lengths.
      offset += 1 + dataSize;
    }
    // A collection left open is checked before the missing reports, so its error is the one
    // reported.
    if (result.ok() && collectionDepth_ != 0)
      result.error = ReportDescriptorError::UnbalancedCollection;
    if (result.ok() && reports_.present[kInput].none() && reports_.present[kOutput].none())
      result.error = ReportDescriptorError::NoReports;
    if (result.ok()) {
      result.lengths.input = reports_.byteLength(kInput);
      result.lengths.output = reports_.byteLength(kOutput);
      result.usesReportIds = usesReportIds_;
    }
    return result;
  }

 private:
  // Long item: prefix, data size byte, tag byte, then the data. Nothing in it concerns lengths.
  ReportDescriptorError skipLongItem(std::size_t& offset) const {
    const std::size_t remaining = descriptor_.size() - offset;
    if (remaining < 3)
      return ReportDescriptorError::Truncated;
    const std::size_t dataSize = descriptor_[offset + 1];
    if (dataSize > remaining - 3)
      return ReportDescriptorError::Truncated;
    offset += 3 + dataSize;
    return ReportDescriptorError::None;
  }

  ReportDescriptorError mainItem(std::uint8_t tag) {
    switch (tag) {
      case kMainInput:
        return addReportBits(kInput);
      case kMainOutput:
        return addReportBits(kOutput);
      case kMainFeature:
        return addReportBits(kFeature);
      case kMainCollection:
        ++collectionDepth_;
        return ReportDescriptorError::None;
      case kMainEndCollection:
        if (collectionDepth_ == 0)
          return ReportDescriptorError::UnbalancedCollection;
        --collectionDepth_;
        return ReportDescriptorError::None;
      default:
        return ReportDescriptorError::None;
    }
  }

  ReportDescriptorError addReportBits(ReportKind kind) {
    // Once any report is numbered every report must be: an unnumbered one could not be told
    // apart on the wire.
    if (usesReportIds_ && current_.reportId == 0)
      return ReportDescriptorError::ReportWithoutId;
    // Remembered so that a later Report ID item is refused, since reports before the first ID
    // would share slot 0.
    if (current_.reportId == 0)
      unnumberedReportSeen_ = true;
    std::uint64_t& bits = reports_.bits[kind][current_.reportId];
    // Items of the same kind and ID add up. For example, Report Size 8 with Report Count 64 after
    // an item of 16 bits gives 528 bits, which byteLength makes 67 bytes.
    bits += std::uint64_t{current_.reportSize} * current_.reportCount;
    reports_.present[kind].set(current_.reportId);
    // The first sum over the limit ends the parse, so a sum starts at no more than kMaxReportBits,
    // and adding one product of two 32-bit values to it cannot wrap 64 bits.
    if (bits > kMaxReportBits)
      return ReportDescriptorError::ReportTooLong;
    return ReportDescriptorError::None;
  }

  ReportDescriptorError globalItem(std::uint8_t tag, std::uint32_t data) {
    switch (tag) {
      case kGlobalReportSize:
        current_.reportSize = data;
        return ReportDescriptorError::None;
      case kGlobalReportCount:
        current_.reportCount = data;
        return ReportDescriptorError::None;
      case kGlobalReportId:
        // The bounds keep the ID usable as an index into the 256-entry arrays.
        if (data == 0 || data > kMaxReportId)
          return ReportDescriptorError::InvalidReportId;
        if (unnumberedReportSeen_)
          return ReportDescriptorError::ReportWithoutId;
        usesReportIds_ = true;
        current_.reportId = data;
        return ReportDescriptorError::None;
      case kGlobalPush:
        if (pushDepth_ == kMaxPushDepth)
          return ReportDescriptorError::PushTooDeep;
        // The saved state includes the report ID, so a Pop also brings back the ID that was
        // current at the Push.
        pushed_[static_cast<std::size_t>(pushDepth_++)] = current_;
        return ReportDescriptorError::None;
      case kGlobalPop:
        if (pushDepth_ == 0)
          return ReportDescriptorError::PopWithoutPush;
        current_ = pushed_[static_cast<std::size_t>(--pushDepth_)];
        return ReportDescriptorError::None;
      default:
        return ReportDescriptorError::None;
    }
  }

  std::span<const std::uint8_t> descriptor_;
  GlobalState current_;
  std::array<GlobalState, kMaxPushDepth> pushed_{};
  int pushDepth_ = 0;
  std::size_t collectionDepth_ = 0;
  bool usesReportIds_ = false;
  // Set by a report declared while no ID is current. Kept apart from usesReportIds_ so that mixing
  // is refused whichever comes first.
  bool unnumberedReportSeen_ = false;
  ReportBits reports_;
};

}  // namespace

// Each call builds a fresh Parser, so no state carries over from one descriptor to the next.
ReportDescriptorResult parseReportDescriptor(std::span<const std::uint8_t> descriptor) {
  return Parser(descriptor).run();
}

}  // namespace trimwerk::hid
