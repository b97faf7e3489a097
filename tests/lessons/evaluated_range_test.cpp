// The numbers of a lesson file stay where the chart can evaluate them: huge values would
// overflow a squared magnitude, tiny ones vanish in a product, and the readouts would
// show "no value". Each is refused with the range named; the edges themselves pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/lesson_file.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

// One example with a line in slot a, swept: each case puts one value into it.
std::string exampleWith(std::string_view exampleKeys, std::string_view partKeys) {
    return "[[section]]\nkey = \"Q\"\ntitle = \"Q\"\n[[section.example]]\nnumber = 1\n"
           "sweep = { part = \"a\", steps = 1000 }\npages = [\"x\"]\n" +
           std::string(exampleKeys) +
           "[[section.example.part]]\nslot = \"a\"\nkind = \"line\"\nvalue = 1.0\n" +
           std::string(partKeys);
}

std::vector<std::string> problemsOf(const std::string& text) {
    std::vector<LessonProblem> problems;
    readLessons(text, "f.toml", noFiles, problems);
    std::vector<std::string> lines;
    for (const LessonProblem& problem : problems) {
        lines.push_back(formatProblem("f.toml", problem));
    }
    return lines;
}

TEST(EvaluatedRange, ValuesBeyondWhatTheChartEvaluatesAreRefusedWithTheRange) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const std::string range =
        " is outside the range the chart evaluates (0, or sizes from "
        "1e-12 to 1e+12): ";
    const Case cases[] = {
        {"a huge load", exampleWith("load = { r = 1e308 }\n", "z0 = 50.0\n"),
         "f.toml:8:14: \"load.r\"" + range + "1e+308"},
        {"a huge frequency", exampleWith("frequency_mhz = 1e308\n", "z0 = 50.0\n"),
         "f.toml:8:17: \"frequency_mhz\"" + range + "1e+308"},
        {"a huge step", exampleWith("", "z0 = 50.0\nstep = -1e308\n"),
         "f.toml:13:8: \"step\"" + range + "-1e+308"},
        {"a tiny line impedance", exampleWith("", "z0 = 1e-300\n"),
         "f.toml:12:6: \"z0\"" + range + "1e-300"},
        {"just beyond the largest", exampleWith("chart_z0 = 1.0000001e12\n", "z0 = 50.0\n"),
         "f.toml:8:12: \"chart_z0\"" + range + "1.0000001e+12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemsOf(c.text), std::vector<std::string>{c.problem});
    }
}

TEST(EvaluatedRange, TheEdgesOfTheRangeAndZeroAreTaken) {
    for (const char* value : {"1e12", "1e-12", "0.0"}) {
        SCOPED_TRACE(value);
        const std::string step = "z0 = 50.0\nstep = " + std::string(value) + "\n";
        EXPECT_TRUE(problemsOf(exampleWith("", step)).empty());
    }
    EXPECT_TRUE(problemsOf(exampleWith("load = { r = 1e12, x = -1e-12 }\nfrequency_mhz = 1e-12\n",
                                       "z0 = 1e12\n"))
                    .empty());
}

}  // namespace
}  // namespace smith
