// The link's search for the adapter through the Windows transport, over the HID devices of the
// system it runs on (under wine, wine's own virtual devices): none of them is an adapter, and none
// may be opened for reading or writing, or claimed, on the way.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "hid/adapter_claim_windows.h"
#include "hid/recording_opener_windows.h"
#include "hid/system_hid_transport_windows.h"
#include "link/adapter_commands.h"
#include "link/connection.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "res/string_table.h"
#include "support/recording_window.h"

namespace trimwerk::hid {
namespace {

constexpr std::uint16_t kAdapterVendor = 0x21B8;

TEST(WindowsHidTransport, ConnectingTakesNoneOfTheListedDevicesForAnAdapter) {
  RecordingOpener recording;
  WindowsHidTransport transport(recording.opener());
  const auto listed = transport.enumerate();
  ASSERT_TRUE(listed.has_value());
  for (const auto& info : *listed) {
    if (info.knownAttributes && info.knownAttributes->vendorId == kAdapterVendor)
      GTEST_SKIP() << "an adapter is plugged in: " << info.path;
  }
  recording.calls->clear();

  link::ProgramState state;
  testing::RecordingWindow window;
  const res::StringTable strings{res::Language::English};
  link::LinkContext ctx{state, transport, window, strings, [](std::chrono::milliseconds) {}, {}};
  EXPECT_EQ(link::connectAdapter(ctx), link::kNoAdapterPresent);

  EXPECT_FALSE(state.session.isOpen());
  EXPECT_TRUE(recording.forUse().empty()) << "a device was opened for reading or writing";
  // No claim is left taken.
  for (const auto& info : *listed) {
    EXPECT_TRUE(std::holds_alternative<AdapterClaim>(claimAdapter(info.path))) << info.path;
  }
}

}  // namespace
}  // namespace trimwerk::hid
