// The values a sweep steps its parts to, against what each kind allows: a capacitor
// swept below 0 pF, or a frequency to 0 MHz, would plot a network that cannot be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tutorial/staging.h"

namespace smith {

// The first value out of its range that a slot takes at a plotted step (or at the
// switch, which plots the part switched to at its start value).
struct SweepValueFault {
    std::int16_t slot = 0;
    int step = 0;  // the plotted point, counted from 1 as the sweep counts its steps
    double value = 0;
};

// Each slot the sweep steps, in the order it steps them, whose values leave their
// range; a start value out of range is the part's own problem and is not repeated.
std::vector<SweepValueFault> sweepValueFaults(const ExampleSetup& setup);

// 'part "b" (capacitor) reaches -2 pF at step 7; capacitor values are at least 0'.
std::string sweepValueMessage(const ExampleSetup& setup, const SweepValueFault& fault);

}  // namespace smith
