// The sweep plan: which slot's value grows at each step of the chart's sweep.
#pragma once

#include "calc/circuit.h"

namespace smith {

// One step of `plan` on `slots`. Returns true when that step was the sweep's last.
bool advanceSweep(SweepPlan& plan, PartSlots& slots);

// The same on the records. Called by the sweep plot loop after each plotted point.
bool advanceSweep();

}  // namespace smith
