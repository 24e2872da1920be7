#include "hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex.h"

namespace trimwerk::hid {
namespace {

using testing::bytesFromHex;

// The simulated adapter: vendor page, report 2 input and report 1 output of 59 data bytes each.
constexpr const char* kAdapterDescriptor =
    "06 00 FF 09 01 A1 01"      // Usage Page (vendor FF00), Usage 1, Collection (Application)
    " 15 00 26 FF 00 75 08"     // Logical 0..255, Report Size 8
    " 85 02 95 3B 09 02 81 02"  // Report ID 2, Report Count 59, Usage, Input
    " 85 01 95 3B 09 03 91 02"  // Report ID 1, Report Count 59, Usage, Output
    " C0";

// The USB HID boot keyboard: 8-byte input report, 1-byte LED output report,
// no report IDs.
constexpr const char* kBootKeyboardDescriptor =
    "05 01 09 06 A1 01 05 07 19 E0 29 E7 15 00 25 01 75 01 95 08 81 02"  // 8 modifier bits
    " 95 01 75 08 81 01"                                                 // reserved byte
    " 95 05 75 01 05 08 19 01 29 05 91 02"                               // 5 LED bits
    " 95 01 75 03 91 01"                                                 // 3 padding bits
    " 95 06 75 08 15 00 25 65 05 07 19 00 29 65 81 00"                   // 6 key codes
    " C0";

// A mouse whose report 1 has 3 bytes in its pointer collection and 2 vendor bytes behind it
// (5 bytes, the longest input report), consumer keys (report 2: 4 bytes), and a vendor collection
// with output report 3 (7 bytes) and feature report 3 (30 bytes, not counted).
constexpr const char* kSeveralReportIdsDescriptor =
    "05 01 09 02 A1 01 85 01 09 01 A1 00"
    " 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02"  // 3 button bits
    " 95 01 75 05 81 03"                                // 5 padding bits
    " 05 01 09 30 09 31 15 81 25 7F 75 08 95 02 81 06"  // X, Y bytes
    " C0"
    " 06 00 FF 09 03 15 00 26 FF 00 95 02 81 02"  // 2 vendor bytes, still report 1
    " C0"
    " 05 0C 09 01 A1 01 85 02 15 00 26 FF 03 19 00 2A FF 03 75 10 95 02 81 00 C0"
    " 06 00 FF 09 01 A1 01 85 03 75 08 95 07 09 01 91 02"  // output 3: 7 bytes
    " 95 1E 09 02 B1 02"                                   // feature 3: 30 bytes
    " C0";

struct LengthCase {
  const char* name;
  const char* descriptor;
  std::uint32_t input;
  std::uint32_t output;
  bool usesReportIds;
};

class ReportLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReportLengths, AreTheLargestReportPlusTheReportIdByte) {
  const LengthCase& c = GetParam();
  const ReportDescriptorResult result = parseReportDescriptor(bytesFromHex(c.descriptor));
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.error);
  EXPECT_EQ(result.lengths.input, c.input);
  EXPECT_EQ(result.lengths.output, c.output);
  EXPECT_EQ(result.usesReportIds, c.usesReportIds);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportLengths,
    ::testing::Values(
        LengthCase{"SimulatedAdapter", kAdapterDescriptor, 60, 60, true},
        LengthCase{"BootKeyboard", kBootKeyboardDescriptor, 9, 2, false},
        // The bits of one report add up across its items; the largest report counts.
        LengthCase{"SeveralReportIds", kSeveralReportIdsDescriptor, 6, 8, true},
        // 12 bits round up to 2 bytes; the ID byte is counted without report IDs too; a device
        // without output reports has output length 0.
        LengthCase{"UnnumberedInputOnly", "05 01 09 02 A1 01 75 01 95 0C 81 02 C0", 3, 0, false},
        LengthCase{"UnnumberedOutputOnly", "06 00 FF 09 01 A1 01 75 08 95 3F 91 02 C0", 0, 64,
                   false},
        // Push keeps report ID 1 and size 8; report 2 gets 2 x 16 bits, and after Pop report 1
        // gets 2 x 8 bits.
        LengthCase{"PushAndPop",
                   "06 00 FF 09 01 A1 01 85 01 75 08 A4 85 02 75 10 95 02 81 02 B4 95 02 81 02 C0",
                   5, 0, true},
        // The long item's data (95 FF 81 02) would add a 255-byte input if it were read as items.
        LengthCase{"LongItemSkipped",
                   "06 00 FF 09 01 A1 01 75 08 FE 04 10 95 FF 81 02 95 04 81 02 C0", 5, 0, false},
        // A reserved item type with data (0D 55) and an unknown main item (D0) say nothing.
        LengthCase{"ReservedItemsSkipped", "06 00 FF A1 01 0D 55 75 08 95 02 81 02 D0 C0", 3, 0,
                   false},
        // A 4-byte Report Count; 65534 data bytes is the longest report the lengths can hold.
        LengthCase{"LongestReport", "06 00 FF A1 01 75 08 97 FE FF 00 00 81 02 C0", 65535, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string descriptor;
  ReportDescriptorError error;
};

class RefusedDescriptors : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedDescriptors, GiveTheirError) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(parseReportDescriptor(bytesFromHex(c.descriptor)).error, c.error);
}

std::string repeated(const std::string& item, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += item + " ";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, RefusedDescriptors,
    ::testing::Values(
        RefusalCase{"Empty", "", ReportDescriptorError::NoReports},
        RefusalCase{"FeatureOnly", "06 00 FF 09 01 A1 01 75 08 95 08 B1 02 C0",
                    ReportDescriptorError::NoReports},
        RefusalCase{"ShortItemWithoutData", "75", ReportDescriptorError::Truncated},
        RefusalCase{"TwoByteItemCut", "75 08 95 01 81 02 06 00", ReportDescriptorError::Truncated},
        RefusalCase{"FourByteItemCut", "75 08 95 04 81 02 27 FF FF",
                    ReportDescriptorError::Truncated},
        RefusalCase{"LongItemWithoutHeader", "FE 02", ReportDescriptorError::Truncated},
        RefusalCase{"LongItemDataCut", "75 08 95 04 81 02 FE 05 10 01 02",
                    ReportDescriptorError::Truncated},
        RefusalCase{"PopWithoutPush", "75 08 95 01 81 02 B4",
                    ReportDescriptorError::PopWithoutPush},
        RefusalCase{"PushTooDeep", repeated("A4", kMaxPushDepth + 1) + "75 08 95 01 81 02",
                    ReportDescriptorError::PushTooDeep},
        RefusalCase{"ReportIdZero", "85 00 75 08 95 01 81 02",
                    ReportDescriptorError::InvalidReportId},
        RefusalCase{"ReportIdAbove255", "86 00 01 75 08 95 01 81 02",
                    ReportDescriptorError::InvalidReportId},
        RefusalCase{"ReportIdAfterUnnumberedReport", "75 08 95 01 81 02 85 01 81 02",
                    ReportDescriptorError::ReportWithoutId},
        // Pop brings back the state before the first Report ID: an unnumbered report.
        RefusalCase{"UnnumberedReportAfterPop", "75 08 95 01 A4 85 01 81 02 B4 81 02",
                    ReportDescriptorError::ReportWithoutId},
        RefusalCase{"EndCollectionWithoutCollection", "75 08 95 01 81 02 C0 C0",
                    ReportDescriptorError::UnbalancedCollection},
        RefusalCase{"CollectionLeftOpen", "A1 01 A1 00 75 08 95 01 81 02 C0",
                    ReportDescriptorError::UnbalancedCollection},
        RefusalCase{"ReportOfMoreThan65534Bytes", "75 08 97 FF FF 00 00 81 02",
                    ReportDescriptorError::ReportTooLong},
        // Size and count at their largest: the bits must not wrap around to something small.
        RefusalCase{"HugeSizeTimesCount", "77 FF FF FF FF 97 FF FF FF FF 81 02 81 02",
                    ReportDescriptorError::ReportTooLong},
        // Many items that are each allowed may not add up past the limit either.
        RefusalCase{"ReportGrowingPastTheLimit", "75 08 97 00 80 00 00 81 02 81 02",
                    ReportDescriptorError::ReportTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportDescriptor, PushesUpToTheLimitAreAccepted) {
  const std::string descriptor =
      repeated("A4", kMaxPushDepth) + "75 08 95 01 81 02" + repeated("B4", kMaxPushDepth);
  const ReportDescriptorResult result = parseReportDescriptor(bytesFromHex(descriptor));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.lengths.input, 2u);
}

TEST(ReportDescriptor, EveryCutOfTheAdapterDescriptorIsRefused) {
  const std::vector<std::uint8_t> whole = bytesFromHex(kAdapterDescriptor);
  for (std::size_t length = 0; length < whole.size(); ++length) {
    // A copy of exactly this length, so that a read past its end is caught by the sanitizers.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + length);
    EXPECT_FALSE(parseReportDescriptor(cut).ok()) << "cut at " << length;
  }
}

}  // namespace
}  // namespace trimwerk::hid
