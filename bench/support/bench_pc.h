// The emulated PC as start-up leaves it on a VGA configuration, and the sweep the chart
// benchmarks time: a shunt capacitor on a 300-ohm load, stepped by 2 pF.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace smith::bench {

void startVgaPc(Host& host);
void stageCapacitorSweep(std::int16_t sweepSteps);

}  // namespace smith::bench
