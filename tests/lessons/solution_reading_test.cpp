// An exercise's solution worked out as the chart would show it: with a measured load,
// the load at the frequency where the solution puts the chart.
#include <gtest/gtest.h>

#include "calc/circuit.h"
#include "lessons/exercise_check.h"
#include "touchstone/measured_load.h"

namespace smith {
namespace {

// A frequency sweep whose last point is 140 MHz, where the measured antenna is matched;
// the solution moves the chart to 150 MHz, where the file says Gamma 0.5.
TEST(SolutionReading, TakesAMeasuredLoadAtTheSolutionsFrequency) {
    const MeasuredLoad antenna{
        .name = "ant.s1p", .data = {.referenceOhms = 50, .points = {{140, 0, 0}, {150, 0.5, 0}}}};
    const ExampleSetup setup{.measuredLoad = &antenna,
                             .frequencyMHz = 140.0,
                             .frequencyStepMHz = 5.0,
                             .sweepSlot = kFrequencySlot,
                             .sweepSteps = 2};
    Exercise exercise{.goal = {.kind = GoalKind::gammaBelow, .limit = 0.1}};
    exercise.tunable[kFrequencySlot] = true;
    ASSERT_TRUE(solutionReading(setup, exercise));
    EXPECT_NEAR(solutionReading(setup, exercise)->gammaMag, 0, 1e-9) << "at 140 MHz, plotted last";
    exercise.solution[kFrequencySlot] = 150;
    ASSERT_TRUE(solutionReading(setup, exercise));
    EXPECT_NEAR(solutionReading(setup, exercise)->gammaMag, 0.5, 1e-12);
    EXPECT_TRUE(solutionFault(setup, exercise));
    exercise.solution[kFrequencySlot] = 151;
    EXPECT_FALSE(solutionReading(setup, exercise)) << "beyond the file";
}

}  // namespace
}  // namespace smith
