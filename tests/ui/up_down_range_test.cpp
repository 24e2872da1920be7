// The pole count's up-down takes its range and step from the pole-count setting: the even counts
// from 2 to 32, starting at 2.
#include <gtest/gtest.h>

#include "ui/control_layout.h"

namespace trimwerk::ui {
namespace {

TEST(PoleCountUpDown, StepsThroughTheEvenPoleCountsFromTwoToThirtyTwo) {
  const UpDownRange range = poleCountUpDownRange();
  EXPECT_EQ(range.lower, 2);
  EXPECT_EQ(range.upper, 32);
  EXPECT_EQ(range.position, 2);
  EXPECT_EQ(range.increment, 2);
}

}  // namespace
}  // namespace trimwerk::ui
