#include "lessons/sweep_summary.h"

#include <algorithm>

#include "calc/circuit.h"
#include "calc/network.h"
#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "calc/reflection.h"
#include "calc/sweep.h"
#include "lessons/exercise_check.h"
#include "rf/rf_arithmetic.h"
#include "tutorial/staging.h"

namespace smith {

namespace {

// A readout as the screen writes it, without the blanks that align it in its box.
std::string readout(double value) {
    const ReadoutText shown = formatReadout(value);
    const std::string_view text = shown.view();
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

std::string impedanceText(Impedance z) {
    const double x = z.reactanceOhms;
    return readout(z.resistanceOhms) + (x < 0 ? " - j" : " + j") + readout(x < 0 ? -x : x);
}

// The sweep's points as the chart screen plots them, up to the last one.
std::string sweepEndLine(const Example& example) {
    ExampleStart start = exampleStart(example.setup);
    int points = 0;
    Impedance input;
    for (bool last = false; !last; last = advanceSweep(start.sweepPlan, start.network.slots)) {
        input = settleAndEvaluate(start.network)[kLastPartSlot];
        ++points;
    }
    const double gammaMag = polarOf(reflectionOf(input, start.network.chartZ0)).magnitude;
    return "example " + std::to_string(example.number) + ": " + std::to_string(points) +
           (points == 1 ? " point" : " points") + "; ends at " + impedanceText(input) +
           " ohms, |\u0393| " + readout(gammaMag) + ", VSWR " +
           readout(matchReadings(gammaMag).vswr);
}

// What the student works towards, and where the file's solution gets.
std::string exerciseLine(const Example& example) {
    const Exercise& exercise = *example.exercise;
    std::string line =
        "example " + std::to_string(example.number) + ": exercise, goal " + goalText(exercise.goal);
    const bool solved = std::any_of(exercise.solution.begin(), exercise.solution.end(),
                                    [](const std::optional<double>& value) { return value; });
    // A book holds no solution outside its measured load: the check refuses it.
    const std::optional<GoalReading> reading =
        solved ? solutionReading(example.setup, exercise) : std::nullopt;
    if (reading) {
        line += "; the solution gives " + readingText(exercise.goal, *reading);
    }
    return line;
}

}  // namespace

std::vector<std::string> sweepEndLines(const Tutorial& tutorial) {
    std::vector<std::string> lines;
    for (const TutorialSection& section : tutorial.sections) {
        for (const Example& example : section.examples) {
            lines.push_back(sweepEndLine(example));
            if (example.exercise != nullptr) {
                lines.push_back(exerciseLine(example));
            }
        }
    }
    return lines;
}

void printSweepEnds(const Tutorial& tutorial, std::ostream& out) {
    for (const std::string& line : sweepEndLines(tutorial)) {
        out << line << "\n";
    }
}

}  // namespace smith
