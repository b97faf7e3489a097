/*
 * Lets a student tune a network on the live chart until it meets the exercise's goal, and reports
 * how that ended. runExerciseChart shows the goal circle and hands an ExerciseSession to the
 * tunable chart, which calls it back when tuning starts, after a redraw and for keys it passes on.
 * The session evaluates the network, compares the reading with the goal and sends one result to
 * the listener. The reading, comparing and wording functions below the session work without it.
 * The listener and the live switch are shared by the whole file and take effect when an exercise
 * is staged.
 */
#include "tutorial/exercise.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "calc/evaluate.h"
#include "calc/readouts.h"
#include "calc/reflection.h"
#include "chart/live_tuning.h"
#include "chart/match_drawings.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

// Not owned. While it is null, report returns before it works out a result.
ExerciseListener* listener = nullptr;
bool exercisesLive = true;

constexpr double kMsPerSecond = 1000;

constexpr char kGiveUpKey = 'G';
// For a host with keys to tap: what the live chart of an exercise reads, the drawings'
// keys among them; the hint's F1 last, left out where there is no hint.
constexpr std::string_view kTypedExerciseKeys = "G\rYPV\x1b";
// The string literal repeats key codes defined elsewhere, so a changed constant stops the build
// here instead of offering a key the session does not answer.
static_assert(kTypedExerciseKeys[0] == kGiveUpKey && kTypedExerciseKeys[1] == kKeyEnter &&
              kTypedExerciseKeys.substr(2, 3) == kChartDrawingKeys &&
              kTypedExerciseKeys[5] == kKeyEscape);
constexpr std::array<std::uint8_t, 9> kExerciseKeys{kScanUp,           kScanDown,         kScanLeft,
                                                    kScanRight,        kScanPgUp,         kScanPgDn,
                                                    kChartPageKeys[0], kChartPageKeys[1], kScanF1};
// Works because F1 stands last in kExerciseKeys: the first 8 of the 9 are the keys without it. A
// new key has to go before F1.
constexpr std::size_t kKeysWithoutHint = kExerciseKeys.size() - 1;

std::string fixed(double value, int decimals) {
    // A perfect match has an infinite return loss and a full reflection an infinite VSWR; the
    // chart shows a word for them instead of the C library's "inf".
    if (!std::isfinite(value)) {
        return "infinite";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The chart's network: its frequency lies inside a measured load's range, which tuning
// and the lesson check keep it in; else the reading of its last evaluation.
GoalReading chartGoal() {
    // readNetworkGoal evaluates the network afresh, so the reading includes the latest tuning.
    // When it returns nothing it has not evaluated, and readGoal then reads what the previous
    // evaluation left.
    return readNetworkGoal().value_or(readGoal());
}

// After the goal is met or given up: the student looks at the chart; Escape ends the
// tutorial as at the end of every sweep.
void waitToGoOn() {
    if (waitForKey(kAnyKeyOrEscape) == kKeyEscape) {
        restoreCrtMode();
        endProgram(0);
    }
}

// One attempt at one exercise. It keeps references into the example, which must outlive it, and
// its constructor dereferences example.exercise, which must not be null.
class ExerciseSession final : public TuningKeys {
  public:
    explicit ExerciseSession(const Example& example)
        : example_(example), exercise_(*example.exercise) {}

    void tuningStarted() override {
        // The clock starts here and not in the constructor, so the time the sweep takes to draw is
        // not counted.
        startMs_ = host().nowMs();
        offerTuningKeys();
        drawGoal();
    }

    void chartRedrawn() override {
        drawGoal();
        offerTuningKeys();
    }

    TuningReply otherKey(std::uint8_t code, bool extended) override {
        if (!extended && code == kKeyEnter) {
            return check();
        }
        // The extended flag keeps scan codes apart from characters: on a PC keyboard Home is scan
        // code 71, the same number as 'G', and must not give the exercise up.
        if (!extended && upperCase(code) == static_cast<std::uint8_t>(kGiveUpKey)) {
            return giveUp();
        }
        if (extended && code == kScanF1 && !exercise_.hint.empty()) {
            showHint();
        }
        return TuningReply::keepTuning;
    }

    // The program ended while the student was tuning: the exercise ends there, unless
    // it had ended already and waited for the key to go on.
    void abandoned(ExitCause cause) {
        // Escape at the wait after a met or given-up goal also arrives here; the flag keeps that
        // from sending a second result.
        if (!reported_) {
            report(endOfProgram(cause));
        }
    }

  private:
    void offerTuningKeys() const {
        offerScreenKeys(
            kTypedExerciseKeys,
            std::span(kExerciseKeys.data(),
                      exercise_.hint.empty() ? kKeysWithoutHint : kExerciseKeys.size()));
    }

    void drawGoal() {
        writeLiveChartHeading("Goal: " + goalText(exercise_.goal));
        writeLiveChartStatus(exercise_.hint.empty() ? "Enter checks, G gives up"
                                                    : "Enter checks, G gives up, F1 hint");
    }

    TuningReply check() {
        // Counted before the comparison, so the press that meets the goal is included: two misses
        // and a match give 3.
        ++checks_;
        const GoalReading reading = chartGoal();
        const std::string value = readingText(exercise_.goal, reading);
        if (!goalMet(exercise_.goal, reading)) {
            writeLiveChartStatus("Not yet: " + value);
            errorTone();
            return TuningReply::keepTuning;
        }
        writeLiveChartHeading("Goal met - press any key to go on");
        writeLiveChartStatus("Matched: " + value);
        // Before the tone and the wait: the result is kept as soon as the screen says
        // so, and an Escape at the wait keeps it.
        report(ExerciseEnd::met);
        successTone();
        waitToGoOn();
        return TuningReply::stopTuning;
    }

    TuningReply giveUp() {
        // The solution goes in before the report, so the result's values and reading are those of
        // the solution where there is one.
        if (setSolution()) {
            writeLiveChartStatus("Solution: " + readingText(exercise_.goal, chartGoal()));
        } else {
            writeLiveChartStatus("This exercise gives no solution");
        }
        writeLiveChartHeading("Given up - press any key to go on");
        report(ExerciseEnd::gaveUp);
        waitToGoOn();
        return TuningReply::stopTuning;
    }

    // The solution's values in their slots, each panel row rewritten, and its point
    // plotted; false when the exercise has none.
    bool setSolution() {
        // refreshShownValue works on the slot the plan shows, so the loop points the plan at each
        // slot it fills and afterwards puts the student's choice back.
        const std::int16_t starred = sweepPlan.shownSlot;
        bool any = false;
        for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
            if (const std::optional<double> value =
                    exercise_.solution[static_cast<std::size_t>(slot)]) {
                slotAt(slot).value = *value;
                sweepPlan.shownSlot = slot;
                refreshShownValue();
                any = true;
            }
        }
        sweepPlan.shownSlot = starred;
        // Plotted once, after all the values are in, so no point appears for a half-changed
        // network.
        if (any) {
            plotNetworkPoint();
        }
        return any;
    }

    // The hint takes over the screen in text mode. The chart therefore has to be redrawn before
    // chartRedrawn writes the goal on it and offers the tuning keys again. Escape needs no mode
    // change here, as text mode is already back.
    void showHint() {
        restoreCrtMode();
        clearScreen();
        setTextColor(kPageTextColor);
        writePage(exercise_.hint);
        writeLine("  ......press any key to go back to the chart, ESC to exit.....");
        if (waitForKey(kAnyKeyOrEscape) == kKeyEscape) {
            endProgram(0);
        }
        clearScreen();
        redrawChartScreen();
        chartRedrawn();
    }

    static ExerciseEnd endOfProgram(ExitCause cause) {
        switch (cause) {
            case ExitCause::program:
                return ExerciseEnd::escape;
            case ExitCause::keysRanOut:
                return ExerciseEnd::keysRanOut;
            case ExitCause::hostClosed:
                return ExerciseEnd::closed;
        }
        // Reached by no listed cause; it gives the function a value on every path.
        return ExerciseEnd::escape;
    }

    void report(ExerciseEnd ended) {
        // Set before the listener is called, so that a program exit raised inside the listener
        // does not lead abandoned to report again.
        reported_ = true;
        if (listener == nullptr) {
            return;
        }
        ExerciseResult result{.example = example_.number, .ended = ended, .checks = checks_};
        for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
            // Slots the student could not tune stay empty in the result, even if the solution
            // changed them.
            if (exercise_.tunable[static_cast<std::size_t>(slot)]) {
                result.values[static_cast<std::size_t>(slot)] = slotAt(slot).value;
            }
        }
        result.reading = chartGoal();
        // A virtual clock gives 0. Otherwise the whole milliseconds are subtracted first and then
        // divided: 4500 ms become 4.5 s.
        result.seconds = host().clockIsVirtual()
                             ? 0
                             : static_cast<double>(host().nowMs() - startMs_) / kMsPerSecond;
        listener->exerciseEnded(result);
    }

    const Example& example_;
    const Exercise& exercise_;
    std::uint64_t startMs_ = 0;
    int checks_ = 0;
    bool reported_ = false;
};

}  // namespace

// Uses its arguments alone and leaves the circuit untouched. For 100 ohms on a 50 ohm chart with
// the target at the centre, Gamma is 50/150: magnitude and distance 0.333, VSWR 2, return loss
// -9.54 dB.
GoalReading goalReadingOf(Impedance input, double chartZ0, Reflection target) {
    const ReflectionPolar polar = polarOf(reflectionOf(input, chartZ0));
    const MatchReadings match = matchReadings(polar.magnitude);
    const double dRe = polar.gamma.re - target.re;
    const double dIm = polar.gamma.im - target.im;
    return {.gammaMag = match.gammaMag,
            .returnLossDb = match.returnLossDb,
            .vswr = match.vswr,
            .targetDistance = std::sqrt(dRe * dRe + dIm * dIm)};
}

GoalReading readGoal() {
    // These two calls are made for what they write into the circuit; the reading returned is
    // worked out again from the input impedance.
    gammaToPolar();
    returnLossAndVswr();
    return goalReadingOf({circuit.inputR, circuit.inputX}, circuit.chartZ0,
                         {displayOptions.markGammaRe, displayOptions.markGammaIm});
}

std::optional<GoalReading> readNetworkGoal() {
    // The load must be the one for the present frequency before the network is evaluated. Leaving
    // early keeps the last evaluation as it was, which chartGoal relies on.
    if (!takeMeasuredLoad()) {
        return std::nullopt;
    }
    floorLoad();
    evaluateNetwork();
    return readGoal();
}

// Replaces the first "{}" and leaves later ones alone; words without one come back unchanged. With
// "VSWR below {}" and "1.20" the braces are found at 11, and the text from 13 on is empty.
std::string goalWordsWith(std::string_view words, std::string_view number) {
    const std::size_t at = words.find("{}");
    if (at == std::string_view::npos) {
        return std::string(words);
    }
    return std::string(words.substr(0, at)) + std::string(number) +
           std::string(words.substr(at + 2));
}

std::optional<double> goalCircleOf(const ExerciseGoal& goal) {
    const GoalKindInfo& kind = goalKindInfo(goal.kind);
    if (kind.circleGamma == nullptr) {
        return std::nullopt;
    }
    return kind.circleGamma(goal.limit);
}

double goalValue(const ExerciseGoal& goal, const GoalReading& reading) {
    return goalKindInfo(goal.kind).quantity(reading);
}

bool goalMet(const ExerciseGoal& goal, const GoalReading& reading) {
    const double value = goalValue(goal, reading);
    // Both comparisons are strict, on the unrounded value. With a limit of 1.20 a VSWR of 1.204 is
    // displayed as 1.20 and still does not meet the goal. A return loss read as -20.5 dB has
    // become 20.5 by now and meets a limit of 20.
    return goalKindInfo(goal.kind).metAbove ? value > goal.limit : value < goal.limit;
}

std::string goalText(const ExerciseGoal& goal) {
    const GoalKindInfo& kind = goalKindInfo(goal.kind);
    return goalWordsWith(kind.goalWords, fixed(goal.limit, kind.decimals));
}

std::string readingText(const ExerciseGoal& goal, const GoalReading& reading) {
    const GoalKindInfo& kind = goalKindInfo(goal.kind);
    return goalWordsWith(kind.readingWords, fixed(goalValue(goal, reading), kind.decimals));
}

// Keeps the bare pointer: the listener must stay alive until it is replaced or no more exercises
// run.
void useExerciseListener(ExerciseListener* newListener) {
    listener = newListener;
}

void useLiveExercises(bool live) {
    exercisesLive = live;
}

void exerciseStarting(const Example& example) {
    if (exercisesLive && listener != nullptr) {
        listener->exerciseStarting(example);
    }
}

void runExerciseChart(const Example& example) {
    // Without live exercises neither the goal circle nor a session is set up, and nothing is
    // reported.
    if (!exercisesLive) {
        runChartScreen();
        return;
    }
    TuningSlots slots;
    slots.tunable = example.exercise->tunable;
    showGoalCircle(goalCircleOf(example.exercise->goal));
    // Declared outside the try block so that the handler can still use it.
    ExerciseSession session(example);
    try {
        runTunableChartScreen(slots, session);
    } catch (const ProgramExit& exit) {
        session.abandoned(exit.cause);
        // Passes the same exit on: the session only records it, and the program still has to end.
        throw;
    }
}

}  // namespace smith
