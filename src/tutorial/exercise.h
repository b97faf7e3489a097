// Exercises: a worked example the student finishes. After the sweep the chart stays live,
// the student tunes the parts the exercise names until its goal is met, and each attempt
// ends in a result that a listener (the --report file) is told of.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "rf/rf_arithmetic.h"
#include "tutorial/staging.h"

namespace smith {

// What the network must reach, in the quantities of the reflection readout; the
// values are the rows of kGoalKinds.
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

// A goal's kind, one row each: its key in a lesson file, the quantity of the reading it
// goes by and which side of the limit meets it, its circle on the chart, how the chart
// and the messages state it (each "{}" the number), and what limit a lesson file may give
// it.
struct GoalKindInfo {
    GoalKind kind;
    std::string_view key;                            // "vswr_below"
    double (*quantity)(const GoalReading& reading);  // of the reading, as the goal takes it
    bool metAbove = false;  // the quantity must rise above the limit, else stay below it
    // The |Gamma| at which the quantity reaches the limit: the goal's circle about the
    // chart's centre; none for a goal that is no such circle.
    double (*circleGamma)(double limit) = nullptr;
    int decimals = 0;               // of the limit and the reading on the chart
    std::string_view goalWords;     // "VSWR below {}"
    std::string_view readingWords;  // "VSWR {}"
    std::string_view limitWords;    // "below {}", after "the goal is"
    std::string_view unit{};        // of the limit: "dB"
    // A lesson file's limit is above this, and at most highestLimit where there is one,
    // for the reason given.
    double lowestLimit = 0;
    std::optional<double> highestLimit{};
    std::string_view highestReason{};
    // Why a limit at or below the lowest is wrong, where it is a likely slip of sign.
    std::string_view signNote{};
    bool needsTarget = false;  // the example must have a target cross
};

inline constexpr std::array<GoalKindInfo, 4> kGoalKinds{{
    {.kind = GoalKind::vswrBelow,
     .key = "vswr_below",
     .quantity = [](const GoalReading& reading) { return reading.vswr; },
     .circleGamma = gammaMagnitudeOfVswr,
     .decimals = 2,
     .goalWords = "VSWR below {}",
     .readingWords = "VSWR {}",
     .limitWords = "below {}",
     .lowestLimit = 1},  // a VSWR is 1 or more
    {.kind = GoalKind::gammaBelow,
     .key = "gamma_below",
     .quantity = [](const GoalReading& reading) { return reading.gammaMag; },
     .circleGamma = [](double limit) { return limit; },
     .decimals = 3,
     .goalWords = "|Gamma| below {}",
     .readingWords = "|Gamma| {}",
     .limitWords = "below {}",
     .highestLimit = 1,
     .highestReason = "the rim of the chart"},
    {.kind = GoalKind::returnLossAboveDb,
     .key = "return_loss_above_db",
     .quantity = [](const GoalReading& reading) { return -reading.returnLossDb; },
     .metAbove = true,
     .circleGamma = gammaMagnitudeOfReturnLoss,
     .decimals = 1,
     .goalWords = "return loss above {} dB",
     .readingWords = "return loss {} dB",
     .limitWords = "above {} dB",
     .unit = "dB",
     .signNote = "here the return loss is written as a positive number of dB, though the "
                 "screen shows it negative"},
    {.kind = GoalKind::nearTarget,
     .key = "near_target",
     .quantity = [](const GoalReading& reading) { return reading.targetDistance; },
     .decimals = 3,
     .goalWords = "within {} of the target",
     .readingWords = "{} from the target",
     .limitWords = "within {} of the target",
     .needsTarget = true},
}};

constexpr const GoalKindInfo& goalKindInfo(GoalKind kind) {
    return kGoalKinds[static_cast<std::size_t>(kind)];
}

constexpr bool goalKindsInOrder() {
    for (std::size_t at = 0; at < kGoalKinds.size(); ++at) {
        if (static_cast<std::size_t>(kGoalKinds[at].kind) != at) {
            return false;
        }
    }
    return true;
}
static_assert(goalKindsInOrder(), "kGoalKinds is indexed by GoalKind");

// The words with the number in place of their "{}".
std::string goalWordsWith(std::string_view words, std::string_view number);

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
    int checks = 0;       // presses of Enter
    SlotValues values{};  // the tuned slots' values at the end
    GoalReading reading{};
    double seconds = 0;  // from the chart going live to the end, on the host's clock

    bool met() const { return ended == ExerciseEnd::met; }
    bool gaveUp() const { return ended == ExerciseEnd::gaveUp; }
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
