#include "lessons/exercise_check.h"

#include "calc/network.h"
#include "calc/sweep.h"
#include "lessons/number_text.h"

namespace smith {

namespace {

// The slots' values at the sweep's last plotted point, where tuning starts.
void stepToLastPlottedPoint(ExampleStart& start) {
    PartSlots plotted{};
    do {
        settleAndEvaluate(start.network);
        plotted = start.network.slots;
    } while (!advanceSweep(start.sweepPlan, start.network.slots));
    start.network.slots = plotted;
}

}  // namespace

// The load is the chart's at the solution's frequency, measured or not.
GoalReading solutionReading(const ExampleSetup& setup, const Exercise& exercise) {
    ExampleStart start = exampleStart(setup);
    stepToLastPlottedPoint(start);
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (const std::optional<double> value = exercise.solution[static_cast<std::size_t>(slot)]) {
            start.network.slots[static_cast<std::size_t>(slot)].value = *value;
        }
    }
    return goalReadingOf(inputImpedance(start.network), start.network.chartZ0, start.target);
}

std::optional<std::string> solutionFault(const ExampleSetup& setup, const Exercise& exercise) {
    const GoalReading reading = solutionReading(setup, exercise);
    if (goalMet(exercise.goal, reading)) {
        return std::nullopt;
    }
    return "the solution gives " + readingText(exercise.goal, reading) + "; the goal is " +
           goalLimitText(exercise.goal);
}

std::string goalLimitText(const ExerciseGoal& goal) {
    const std::string limit = messageText(goal.limit);
    switch (goal.kind) {
        case GoalKind::vswrBelow:
        case GoalKind::gammaBelow:
            return "below " + limit;
        case GoalKind::returnLossAboveDb:
            return "above " + limit + " dB";
        case GoalKind::nearTarget:
            return "within " + limit + " of the target";
    }
    return limit;
}

}  // namespace smith
