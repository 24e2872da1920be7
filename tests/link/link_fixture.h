// The link wired to the simulated adapter and a recording window, as main wires it to the real
// ones. Pauses are counted, never slept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/adapter_protocol.h"
#include "link/link_context.h"
#include "link/program_state.h"
#include "res/string_table.h"
#include "sim/simulated_hid_transport.h"
#include "support/hex.h"
#include "support/recording_window.h"

namespace trimwerk::testing {

// ConnectAdapterSteps as the user reads it under every connection message.
inline constexpr std::u16string_view kInstructions =
    u"i) Connect the WAVEPUCK/TUNE-CUBE with a free USB port of the PCs\r\n\r\nii) Activate the "
    u"WAVEPUCK/TuneCUBE by pressing the push button. Hold the push button until the red LED is on "
    u"\r\n\r\niii) Release the push button. The red and green LED is flashing, this shows that "
    u"WAVEPUCK/TuneCUBE are in Bootload mode\r\n\r\niv) WAVEPUCK/TuneCUBE will be found by the PC "
    u"now and the button 'Update' is activ now. Push 'Update' to start updating the ESC with new "
    u"firmware";

inline constexpr std::u16string_view kNoAdapterText =
    u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the following:";
inline constexpr std::u16string_view kWrongModeText =
    u"A WAVEPUCK/TuneCUBE has found on USB Port which is in wrong mode. To program the ESC do the "
    u"following:";
inline constexpr std::u16string_view kNoEscText =
    u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.  To update the ESC do the "
    u"following:";
inline constexpr std::u16string_view kConnectionLostText =
    u"The USB Connection between WAVEPUCK/TuneCUBE and PC was lost. To update the ESC do the "
    u"following:";
inline constexpr std::u16string_view kInterruptedText =
    u"The communication with the ESC was interrupted by an error. Please try again. If the error "
    u"occur again, please contact the SALVEXA service";

inline std::u16string withInstructions(std::u16string_view text) {
  return std::u16string(text) + u"\r\n\r\n" + std::u16string(kInstructions);
}

class LinkFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAdapterPath = "/dev/hidraw3";

  link::ProgramState state;
  sim::SimulatedHidTransport transport;
  RecordingWindow window;
  res::StringTable strings{res::Language::English};
  std::vector<std::chrono::milliseconds> pauses;
  link::LinkContext ctx{state,
                        transport,
                        window,
                        strings,
                        [this](std::chrono::milliseconds d) { pauses.push_back(d); },
                        {}};

  sim::SimulatedInterface& plugAdapter(std::string path = kAdapterPath) {
    sim::SimulatedInterface* plugged = transport.plug(sim::adapterInterface(std::move(path)));
    // The link never unplugs a device on its arrival; if it did, the test fails here.
    if (plugged == nullptr)
      throw std::logic_error("the adapter was unplugged during its arrival");
    return *plugged;
  }
  sim::SimulatedAdapter& adapterAt(const std::string& path = kAdapterPath) {
    return transport.find(path)->adapter;
  }

  // The reports the program wrote, as hex, in order.
  std::vector<std::string> sentReports() const {
    std::vector<std::string> sent;
    for (const auto& entry : transport.log())
      if (entry.direction == sim::ReportDirection::ToDevice)
        sent.push_back(hexFromBytes(entry.bytes));
    return sent;
  }

  // The command codes of the reports the program wrote, in order.
  std::vector<link::CommandCode> sentCommands() const {
    std::vector<link::CommandCode> codes;
    for (const auto& entry : transport.log())
      if (entry.direction == sim::ReportDirection::ToDevice)
        codes.push_back(static_cast<link::CommandCode>(entry.bytes.at(1)));
    return codes;
  }

  void forgetHistory() {
    transport.clearLog();
    window.events.clear();
    pauses.clear();
  }
};

// A 60-byte report image typed as its leading bytes, zeros behind.
inline std::string reportHex(std::string_view leading) {
  auto bytes = bytesFromHex(leading);
  bytes.resize(60, 0);
  return hexFromBytes(bytes);
}

}  // namespace trimwerk::testing
