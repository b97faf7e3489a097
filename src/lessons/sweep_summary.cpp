#include "lessons/sweep_summary.h"

#include <algorithm>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "calc/startup_values.h"
#include "calc/sweep.h"
#include "chart/sweep_plot.h"
#include "lessons/exercise_check.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

// A readout as the screen writes it, without the blanks that align it in its box.
std::string readout(double value) {
    const ReadoutText shown = formatReadout(value);
    const std::string_view text = shown.view();
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

std::string impedanceText(double r, double x) {
    return readout(r) + (x < 0 ? " - j" : " + j") + readout(x < 0 ? -x : x);
}

// The points of the sweep, as the chart screen plots them, up to the last one.
int plotWholeSweep() {
    int points = 0;
    bool last = false;
    while (!last) {
        takeMeasuredLoad();
        floorLoad();
        evaluateNetwork();
        ++points;
        last = advanceSweep();
    }
    return points;
}

std::string sweepEndLine(const Example& example) {
    applyExampleSetup(example.setup);
    const int points = plotWholeSweep();
    const std::string ends = impedanceText(circuit.inputR, circuit.inputX);
    const std::string magnitude = readout(circuit.gammaMag);
    returnLossAndVswr();
    return "example " + std::to_string(example.number) + ": " + std::to_string(points) +
           (points == 1 ? " point" : " points") + "; ends at " + ends + " ohms, |\u0393| " +
           magnitude + ", VSWR " + readout(circuit.vswr);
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

KeptRecords::KeptRecords()
    : circuit_(circuit),
      sweepPlan_(sweepPlan),
      displayOptions_(displayOptions),
      measuredLoad_(measuredLoadInUse) {
    setStartupSpeedOfLight();  // lines and stubs need it; nothing else of start-up matters
}

KeptRecords::~KeptRecords() {
    circuit = circuit_;
    sweepPlan = sweepPlan_;
    displayOptions = displayOptions_;
    measuredLoadInUse = measuredLoad_;  // not the book's, which may be gone
}

std::vector<std::string> sweepEndLines(const Tutorial& tutorial) {
    const KeptRecords kept;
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
