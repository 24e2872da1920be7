// The demonstration device lives in src/sim, free of Qt, so that trimwerk-cli uses the same one.
#pragma once

#include "sim/demo_device.h"

namespace trimwerk::app {

using DemoDevice = sim::DemoDevice;

}  // namespace trimwerk::app
