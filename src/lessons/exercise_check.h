// An exercise's solution against its goal, evaluated as the chart does it: the sweep
// run to its last plotted point, the solution's values set, the network evaluated with
// its measured load at the frequency the chart then shows.
#pragma once

#include <optional>
#include <string>

#include "tutorial/exercise.h"
#include "tutorial/staging.h"

namespace smith {

// The reading of the network with the solution's values, worked out as a value (the
// records are not touched). None when the solution's frequency lies outside the
// measured load's.
std::optional<GoalReading> solutionReading(const ExampleSetup& setup, const Exercise& exercise);

// "the solution gives VSWR 1.43; the goal is below 1.2", or nothing when the solution
// meets the goal.
std::optional<std::string> solutionFault(const ExampleSetup& setup, const Exercise& exercise);

// For a solution that meets its goal: nothing when tuning can reach it, or a value next
// to it, that meets the goal too; else what tuning reaches instead ("tuning moves a by
// 0.25 in from 4.5, so the nearest values to 5.3 are 5.25 and 5.5; ...").
std::optional<std::string> solutionOffTheTuningGrid(const ExampleSetup& setup,
                                                    const Exercise& exercise);

// "below 1.2", "above 20 dB": the goal's limit as the lesson file writes it.
std::string goalLimitText(const ExerciseGoal& goal);

}  // namespace smith
