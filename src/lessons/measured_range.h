// The frequencies an example's chart plots against the range its measured load covers:
// outside it there is no measured impedance to plot.
#pragma once

#include <optional>
#include <string>

#include "tutorial/staging.h"

namespace smith {

struct FrequencyOutsideMeasurement {
    int step = 0;  // the plotted point, counted from 1
    double frequencyMHz = 0;
};

// The first plotted point whose analysis frequency the example's measured load does not
// cover, stepping the frequency as the sweep does; none without a measured load.
std::optional<FrequencyOutsideMeasurement> firstFrequencyOutsideMeasurement(
    const ExampleSetup& setup);

// "the frequency is 151 MHz at step 5, outside the 130 to 160 MHz that dipole.s1p
// measures".
std::string frequencyOutsideMeasurementMessage(const ExampleSetup& setup,
                                               const FrequencyOutsideMeasurement& outside);

}  // namespace smith
