/*
 * Tests an exercise's solution by running it on the shared circuit records. The example is set up,
 * its sweep run to the end, the solution's values laid over the slots and the network evaluated
 * once more; the resulting reading is then held against the goal. Each step builds on the slots
 * the one before it left.
 */
#include "lessons/exercise_check.h"

#include "calc/evaluate.h"
#include "calc/sweep.h"
#include "chart/sweep_plot.h"
#include "lessons/number_text.h"
#include "lessons/sweep_summary.h"

namespace smith {

namespace {

// The slots' values at the sweep's last plotted point, where tuning starts.
void stepToLastPlottedPoint() {
    std::array<PartSlot, kFrequencySlot + 1> plotted{};
    do {
        floorLoad();
        evaluateNetwork();
        // Copied before advanceSweep runs, so that whatever the last advance does to the slots is
        // undone after the loop.
        plotted = circuit.slots;
    } while (!advanceSweep());
    circuit.slots = plotted;
}

}  // namespace

GoalReading solutionReading(const ExampleSetup& setup, const Exercise& exercise) {
    const KeptRecords kept;
    applyExampleSetup(setup);
    stepToLastPlottedPoint();
    // A slot without a value in the solution keeps the one from the sweep's end.
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (const std::optional<double> value = exercise.solution[static_cast<std::size_t>(slot)]) {
            slotAt(slot).value = *value;
        }
    }
    floorLoad();
    evaluateNetwork();
    return readGoal();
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
