// Exercises: a worked example the student finishes. After the sweep the chart stays live,
// the student tunes the parts the exercise names until its goal is met, and each attempt
// ends in a result that a listener (the --report file) is told of.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/circuit.h"
#include "rf/rf_arithmetic.h"
#include "tutorial/staging.h"

namespace smith {

// What the network must reach, in the quantities of the reflection readout.
enum class GoalKind : std::uint8_t {
    vswrBelow,
    gammaBelow,         // |Gamma|
    returnLossAboveDb,  // the loss as a positive number of dB
    nearTarget,         // |Gamma - the target cross's Gamma|
};

struct ExerciseGoal {
    GoalKind kind = GoalKind::vswrBelow;
    double limit = 0;
};

// Indexed by slot 1 to 6; index 0 unused.
using SlotValues = std::array<std::optional<double>, kFrequencySlot + 1>;

struct Exercise {
    std::array<bool, kFrequencySlot + 1> tunable{};  // by slot; slot 6: the frequency
    ExerciseGoal goal{};
    SlotValues solution{};  // none given: giving up shows no solution
    ExamplePage hint{};     // empty: F1 shows none
};

// The reflection quantities of the network as last evaluated, worked out by the routines
// the reflection readout uses, so that they are the numbers the screen shows.
struct GoalReading {
    double gammaMag = 0;
    double returnLossDb = 0;  // as the readout shows it: 20 log10 |Gamma|, below 0
    double vswr = 0;
    double targetDistance = 0;  // |Gamma - target|
};

// The reading of a network's input impedance, against the target cross's Gamma.
GoalReading goalReadingOf(Impedance input, double chartZ0, Reflection target);
// The same of the records. Called after evaluateNetwork; writes the polar form, return
// loss and VSWR into the circuit as the reflection readout does.
GoalReading readGoal();
// The network as it stands evaluated, with its measured load (if any) at the analysis
// frequency, and read: the one routine behind Enter's check, G's solution and a lesson
// file's check of its solution. None at a frequency the measured load does not reach.
std::optional<GoalReading> readNetworkGoal();
// The |Gamma| on the chart where the goal's quantity reaches its limit: the goal circle
// (none for a goal about the target cross).
std::optional<double> goalCircleOf(const ExerciseGoal& goal);
// The reading's value of the goal's quantity, and whether it meets the goal.
double goalValue(const ExerciseGoal& goal, const GoalReading& reading);
bool goalMet(const ExerciseGoal& goal, const GoalReading& reading);

// "VSWR below 1.20": the goal as the chart screen states it.
std::string goalText(const ExerciseGoal& goal);
// "VSWR 1.13": the reading of the goal's quantity as the chart screen states it.
std::string readingText(const ExerciseGoal& goal, const GoalReading& reading);

// How an exercise ended: its goal met, given up, or the program ended while it ran.
enum class ExerciseEnd : std::uint8_t { met, gaveUp, escape, keysRanOut, closed };

// How one exercise ended, for its listener.
struct ExerciseResult {
    std::int16_t example = 0;
    ExerciseEnd ended = ExerciseEnd::escape;
    bool met = false;
    bool gaveUp = false;
    int checks = 0;       // presses of Enter
    SlotValues values{};  // the tuned slots' values at the end
    GoalReading reading{};
    double seconds = 0;  // from the chart going live to the end, on the host's clock
};

class ExerciseListener {
  public:
    // Before the example's first page, with the console in text mode.
    virtual void exerciseStarting(const Example& /*example*/) {}
    virtual void exerciseEnded(const ExerciseResult& result) = 0;

  protected:
    ~ExerciseListener() = default;
};

// Called by main before the run; nullptr: nobody listens.
void useExerciseListener(ExerciseListener* listener);

// Called by the handout export, which shows each chart as its sweep ends: an exercise
// is then staged as a worked example, with no tuning and no goal. Live by default.
void useLiveExercises(bool live);

// Called by the staging before an exercise's first page: its listener is told.
void exerciseStarting(const Example& example);

// Called by the staging in place of the plain chart screen: the chart with its sweep, then
// tuning until the goal is met, the student gives up, or Escape ends the program.
void runExerciseChart(const Example& example);

}  // namespace smith
