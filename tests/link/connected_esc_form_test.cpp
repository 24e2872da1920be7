// The form a file must have to fit the connected ESC: that of the ESC's settings as read, else
// (missing or damaged) the form its firmware keeps them in.
#include <gtest/gtest.h>

#include "link/connection.h"
#include "link_fixture.h"
#include "params/model_defaults.h"
#include "sim/simulated_adapter.h"

namespace trimwerk::link {
namespace {

struct FormCase {
  const char* name;
  std::uint16_t firmware;
  bool erased;  // else the page holds the sample's valid 80-byte block
  std::uint16_t length;
};

class ConnectedEscForm : public testing::LinkFixture,
                         public ::testing::WithParamInterface<FormCase> {
 protected:
  void TearDown() override { teardownLink(ctx); }
};

TEST_P(ConnectedEscForm, IsTheReadFormElseTheFirmwares) {
  const FormCase& c = GetParam();
  sim::SimulatedInterface device = sim::adapterInterface(kAdapterPath);  // TALON 160
  sim::setEscDescriptor(device.adapter, 1025, c.firmware);
  if (c.erased)
    std::fill(device.adapter.eeprom.begin(), device.adapter.eeprom.end(), sim::kErasedByte);
  transport.plug(device);
  startupConnect(ctx);
  ASSERT_TRUE(state.session.isOpen());
  EXPECT_EQ(connectedEscForm(state), (settings::EscForm{{200, 160}, c.length}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectedEscForm,
    ::testing::Values(FormCase{"ReadFirmware3", 3, false, 80},
                      FormCase{"ErasedFirmware3", 3, true, 80},
                      FormCase{"ErasedFirmware4", 4, true, 92},
                      // What the ESC holds counts over what its firmware is known for.
                      FormCase{"ReadFirmware4", 4, false, 80}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimwerk::link
