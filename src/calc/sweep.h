// The sweep plan: which slot's value grows at each step of the chart's sweep.
#pragma once

namespace smith {

// One step of the sweep plan. Returns true when that step was the sweep's last. Called by
// the sweep plot loop after each plotted point.
bool advanceSweep();

}  // namespace smith
