/*
 * Follows the frequency through an example's sweep, point by point, to find the first one beyond
 * the ends of its measured load, and puts that finding into words. The message needs the same
 * setup that gave the finding, as it reads the measured load without checking for null.
 */
#include "lessons/measured_range.h"

#include <algorithm>

#include "calc/circuit.h"
#include "lessons/number_text.h"

namespace smith {

std::optional<FrequencyOutsideMeasurement> firstFrequencyOutsideMeasurement(
    const ExampleSetup& setup) {
    const MeasuredLoad* load = setup.measuredLoad;
    if (load == nullptr || load->data.points.empty()) {
        return std::nullopt;
    }
    // Using the two ends as the range relies on points in ascending frequency.
    const double lowest = load->data.points.front().frequencyMHz;
    const double highest = load->data.points.back().frequencyMHz;
    const double step = setup.frequencyStepMHz.value_or(kResetFrequencyStepMHz);
    double frequency = setup.frequencyMHz.value_or(kResetFrequencyMHz);
    // Five steps check points 1 to 4; one step still checks point 1.
    const int lastPoint = std::max(1, setup.sweepSteps - 1);
    std::int16_t swept = setup.sweepSlot;
    // Each step adds to the slot swept so far, then switches, as advanceSweep does.
    for (int point = 1;; ++point) {
        // The negated form also reports a NaN frequency as outside.
        if (!(frequency >= lowest && frequency <= highest)) {
            return FrequencyOutsideMeasurement{.step = point, .frequencyMHz = frequency};
        }
        if (point == lastPoint) {
            return std::nullopt;
        }
        if (swept == kFrequencySlot) {
            frequency = frequency + step;
        }
        // With atStep 3, the move to point 3 still uses the old slot and the move to point 4 the
        // new one.
        if (setup.sweepSwitch && point + 1 == setup.sweepSwitch->atStep) {
            swept = setup.sweepSwitch->toSlot;
        }
    }
}

std::string frequencyOutsideMeasurementMessage(const ExampleSetup& setup,
                                               const FrequencyOutsideMeasurement& outside) {
    const TouchstoneData& data = setup.measuredLoad->data;
    return "the frequency is " + messageText(outside.frequencyMHz) + " MHz at step " +
           std::to_string(outside.step) + ", outside the " +
           messageText(data.points.front().frequencyMHz) + " to " +
           messageText(data.points.back().frequencyMHz) + " MHz that " + setup.measuredLoad->name +
           " measures";
}

}  // namespace smith
