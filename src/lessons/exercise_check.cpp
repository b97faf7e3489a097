/*
 * Judges an exercise's stored solution in two ways: does it meet the goal, and can a student get
 * there by tuning in whole steps. Both checks first run the example's sweep to its last plotted
 * point, then lay the solution's values over the slots and take the goal's reading of the
 * resulting network. The tuning check is meant for a solution that already passed the first, and
 * it tries the reachable values on either side of each value that falls between steps. A check
 * returns nothing when it has no complaint, otherwise the sentence to show.
 */
#include "lessons/exercise_check.h"

#include <cmath>
#include <vector>

#include "calc/network.h"
#include "calc/sweep.h"
#include "chart/live_tuning.h"
#include "lessons/number_text.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

// How near a whole number of steps a value must be to count as on the grid: the sums
// of a sweep's steps carry rounding of this order.
constexpr double kOnGridTolerance = 1e-9;

// The slots' values at the sweep's last plotted point, where tuning starts.
void stepToLastPlottedPoint(ExampleStart& start) {
    // The copy is taken after settling and before advanceSweep gets the slots, so it holds the
    // point just evaluated. When advanceSweep ends the loop, the copy undoes whatever that last
    // call did to the slots.
    PartSlots plotted{};
    do {
        settleAndEvaluate(start.network);
        plotted = start.network.slots;
    } while (!advanceSweep(start.sweepPlan, start.network.slots));
    start.network.slots = plotted;
}

// The example at its last plotted point, where a student's tuning starts.
ExampleStart tuningStart(const ExampleSetup& setup) {
    ExampleStart start = exampleStart(setup);
    stepToLastPlottedPoint(start);
    return start;
}

// Slots the solution leaves out keep the value they had at the sweep's last plotted point. The
// loop includes the frequency slot, so a solution can move the frequency as well as the parts.
void setSolution(const Exercise& exercise, PartSlots& slots) {
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (const std::optional<double> value = exercise.solution[static_cast<std::size_t>(slot)]) {
            slots[static_cast<std::size_t>(slot)].value = *value;
        }
    }
}

// The goal's reading of the network as it stands, its measured load at the network's
// frequency, as the chart would show it; none where the measured file does not reach.
std::optional<GoalReading> goalReadingAt(const ExampleStart& start) {
    // The range test comes before inputImpedance, and a network without a measured load skips it.
    if (start.network.measuredLoad != nullptr && !measuredLoadImpedance(start.network)) {
        return std::nullopt;
    }
    return goalReadingOf(inputImpedance(start.network), start.network.chartZ0, start.target);
}

// A fragment that solutionFault puts after "is outside the". It needs at least one measured point,
// and it gives the lowest and highest frequency only if the points are in order of frequency.
std::string measuredRangeText(const MeasuredLoad& load) {
    return messageText(load.data.points.front().frequencyMHz) + " to " +
           messageText(load.data.points.back().frequencyMHz) + " MHz that " + load.name +
           " measures";
}

// A tuned slot whose solution lies between two values tuning reaches.
struct OffGrid {
    std::int16_t slot;
    PartKind kind;
    double start;
    // Kept with its sign for the arithmetic; offGridText prints its magnitude.
    double step;
    double solution;
    std::vector<double> nearest;  // the reachable ones of the two either side
};

// With a step of 0.25 from 4.5 and a solution of 5.3 this gives "a by 0.25 in from 4.5, so the
// nearest values to 5.3 are 5.25 and 5.5". When tuning may hold just one of the two, the wording
// turns to the singular.
std::string offGridText(const OffGrid& slot) {
    const std::string name = slot.slot == kFrequencySlot ? std::string("the frequency")
                                                         : std::string(1, slotLetter(slot.slot));
    std::string text = name + " by " + messageText(std::fabs(slot.step)) + " " +
                       std::string(partKindInfo(slot.kind).unitSymbol()) + " from " +
                       messageText(slot.start) + ", so the nearest " +
                       (slot.nearest.size() == 1 ? "value" : "values") + " to " +
                       messageText(slot.solution) + (slot.nearest.size() == 1 ? " is " : " are ");
    for (std::size_t at = 0; at < slot.nearest.size(); ++at) {
        text += (at == 0 ? "" : " and ") + messageText(slot.nearest[at]);
    }
    return text;
}

// Whether some mix of the nearest values meets the goal, the rest of the solution as it is.
bool anyNearestMeetsTheGoal(const std::vector<OffGrid>& slots, const Exercise& exercise,
                            ExampleStart& solved) {
    // One index per slot into its nearest values, counted up like the digits of an odometer. Two
    // slots with two values each are tried as (0,0), (1,0), (0,1), (1,1), so n slots cost at most
    // 2^n evaluations. Each nearest list must hold a value, since index 0 is read at once.
    std::vector<std::size_t> choice(slots.size(), 0);
    for (;;) {
        for (std::size_t at = 0; at < slots.size(); ++at) {
            solved.network.slots[static_cast<std::size_t>(slots[at].slot)].value =
                slots[at].nearest[choice[at]];
        }
        const std::optional<GoalReading> reading = goalReadingAt(solved);
        if (reading && goalMet(exercise.goal, *reading)) {
            return true;
        }
        std::size_t at = 0;
        // A digit that reaches the end of its list returns to 0 and carries into the next slot;
        // one that does not stops the carry.
        while (at < slots.size() && ++choice[at] == slots[at].nearest.size()) {
            choice[at++] = 0;
        }
        // The carry ran past the last slot, so every mix has been tried.
        if (at == slots.size()) {
            return false;
        }
    }
}

}  // namespace

std::optional<GoalReading> solutionReading(const ExampleSetup& setup, const Exercise& exercise) {
    ExampleStart start = tuningStart(setup);
    setSolution(exercise, start.network.slots);
    return goalReadingAt(start);
}

std::optional<std::string> solutionFault(const ExampleSetup& setup, const Exercise& exercise) {
    const std::optional<GoalReading> reading = solutionReading(setup, exercise);
    if (!reading) {
        // goalReadingAt gives no reading only for a network with a measured load, which is what
        // using the setup's load here relies on.
        return "the solution's frequency " +
               messageText(exercise.solution[kFrequencySlot].value_or(0)) + " MHz is outside the " +
               measuredRangeText(*setup.measuredLoad);
    }
    if (goalMet(exercise.goal, *reading)) {
        return std::nullopt;
    }
    return "the solution gives " + readingText(exercise.goal, *reading) + "; the goal is " +
           goalLimitText(exercise.goal);
}

std::optional<std::string> solutionOffTheTuningGrid(const ExampleSetup& setup,
                                                    const Exercise& exercise) {
    // The slots must keep their values from the sweep until the loop below is done, because each
    // slot's tuning start and step are worked out from them.
    ExampleStart start = tuningStart(setup);
    std::vector<OffGrid> offGrid;
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        const std::optional<double> solution = exercise.solution[static_cast<std::size_t>(slot)];
        if (!solution) {
            continue;
        }
        const PartSlot& part = start.network.slots[static_cast<std::size_t>(slot)];
        const double from = tuningStartOf(part.value);
        const double step = tuningStepFrom(part, from);
        const double steps = (*solution - from) / step;
        // The tolerance is relative above one step: 1e-9 of a step near the start, but 2e-6 after
        // 2000 steps, where more rounding has gathered. A zero step is tested first, so the
        // quotient of that division is never used.
        if (step == 0 || std::fabs(steps - std::round(steps)) <=
                             kOnGridTolerance * std::fmax(1, std::fabs(steps))) {
            continue;
        }
        OffGrid entry{.slot = slot,
                      .kind = part.kind,
                      .start = from,
                      .step = step,
                      .solution = *solution,
                      .nearest = {}};
        // From 4.5 by 0.25, a solution of 5.3 lies 3.2 steps away, so counts 3 and 4 give 5.25 and
        // 5.5. With a negative step the two still lie on either side, the higher one first.
        for (const double count : {std::floor(steps), std::ceil(steps)}) {
            const double value = from + count * step;
            if (tuningMayHold(slot, part.kind, value)) {  // else no student reaches it
                entry.nearest.push_back(value);
            }
        }
        // Keeps the rule that a listed slot has at least one nearest value, which
        // anyNearestMeetsTheGoal needs.
        if (!entry.nearest.empty()) {
            offGrid.push_back(std::move(entry));
        }
    }
    if (offGrid.empty()) {
        return std::nullopt;
    }
    // Slots on the grid take their exact solution here; the listed ones are then overwritten with
    // each mix of nearest values in turn.
    setSolution(exercise, start.network.slots);
    if (anyNearestMeetsTheGoal(offGrid, exercise, start)) {
        return std::nullopt;
    }
    std::string message =
        "the solution meets the goal only off the tuning grid, where a student "
        "cannot tune: tuning moves ";
    for (std::size_t at = 0; at < offGrid.size(); ++at) {
        message += (at == 0 ? "" : ", and ") + offGridText(offGrid[at]);
    }
    // The singular ending fits one slot with one reachable value; otherwise several values or
    // mixes were tried.
    return message + "; " +
           (offGrid.size() == 1 && offGrid.front().nearest.size() == 1
                ? "it does not meet the goal"
                : "none of them meets the goal");
}

std::string goalLimitText(const ExerciseGoal& goal) {
    return goalWordsWith(goalKindInfo(goal.kind).limitWords, messageText(goal.limit));
}

}  // namespace smith
