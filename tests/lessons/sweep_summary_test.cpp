// Where each example's sweep ends, as --check-lessons reports it: the last plotted point
// with the screen's readout format, and the circuit records left as they were.
#include "lessons/sweep_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/circuit.h"
#include "lessons/lesson_file.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

std::vector<std::string> endsOf(std::string_view text) {
    std::vector<LessonProblem> problems;
    const std::unique_ptr<LessonBook> book = readLessons(text, "f.toml", noFiles, problems);
    for (const LessonProblem& problem : problems) {
        ADD_FAILURE() << formatProblem("f.toml", problem);
    }
    return book ? sweepEndLines(book->tutorial()) : std::vector<std::string>{};
}

// 100 ohms on the 50-ohm chart: |Gamma| 1/3, VSWR 2. The reactance in series with 50 - j50
// ohms steps from 38 down to 0 ohms at the 39th point: |Gamma| 1/sqrt(5), VSWR 2.618.
TEST(SweepEnds, GiveTheLastPointInTheScreensReadoutFormat) {
    const std::vector<std::string> lines = endsOf(R"([[section]]
key = "Q"
title = "Loads"

[[section.example]]
number = 201
load = { r = 100.0 }
sweep = { steps = 1 }
pages = ["Example 201"]

[[section.example]]
number = 202
load = { r = 50.0, x = -50.0 }
sweep = { part = "a", steps = 40 }
pages = ["Example 202"]

[[section.example.part]]
slot = "a"
kind = "reactance"
link = "series"
value = 38.0
step = -1.0
)");
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "example 201: 1 point; ends at 100.0000 + j0.0000 ohms, |\u0393| 0.3333, "
                  "VSWR 2.0000",
                  "example 202: 39 points; ends at 50.0000 - j50.0000 ohms, |\u0393| 0.4472, "
                  "VSWR 2.6180"}));
}

TEST(SweepEnds, LeaveTheCircuitRecordsAsTheyWere) {
    clearAllRecords();
    resetCircuit();
    circuit.loadR = 12.5;
    sweepPlan.sweepSteps = 3;
    displayOptions.showTargetMark = 1;
    const std::vector<std::string> lines = endsOf(R"([[section]]
key = "Q"
title = "Loads"

[[section.example]]
number = 1
sweep = { part = "frequency", steps = 5 }
pages = ["x"]
)");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(circuit.loadR, 12.5);
    EXPECT_EQ(sweepPlan.sweepSteps, 3);
    EXPECT_EQ(displayOptions.showTargetMark, 1);
}

}  // namespace
}  // namespace smith
