// Exercises through the built smith-tutor, on the shipped single-stub exercise: tuned by
// keys to its goal (and short of it), given up, left by Escape, its hint shown and the
// chart drawn again; the report's lines against what the screen showed; a report file
// that exists already.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;

const fs::path kExercises = fs::path(SMITH_SOURCE_DIR) / "examples/single-stub-exercise.toml";

// Start-up, the section, Example 301's page and its schematic; its chart then goes live.
const std::string kToTheFirstExercise = "  S  ";
// The line one step up (4.5 to 4.75 inches), the star to the stub, 32 steps up (5.9 to
// 9.1 inches): VSWR 1.19, below the goal of 1.2; 31 steps leave it at 1.26.
const std::string kTuneShortOfTheGoal = "{Right}{Down}{PgUp}{PgUp}{PgUp}{Right}";
const std::string kOneStepMore = "{Right}";

// The value of a key of a flat JSON line, as written; nullopt when it is not there.
std::optional<std::string> jsonValue(const std::string& line, const std::string& key) {
    const std::regex field("\"" + key + "\": (\\{[^}]*\\}|[^,}]+)");
    std::smatch found;
    if (!std::regex_search(line, found, field)) {
        return std::nullopt;
    }
    return found[1].str();
}

double jsonNumber(const std::string& line, const std::string& key) {
    const std::optional<std::string> value = jsonValue(line, key);
    EXPECT_TRUE(value.has_value()) << key << " in " << line;
    return value ? std::stod(*value) : 0;
}

TutorRun runExercises(const std::string& keys, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--adapter",         "vga",      "--lessons",
                                          kExercises.string(), "--report", "results.jsonl"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runTutor({.keys = keys, .arguments = arguments});
}

std::vector<std::string> reportLines(const TutorRun& run) {
    const std::optional<std::string> report = run.workFile("results.jsonl");
    EXPECT_TRUE(report.has_value()) << "no report file";
    return report ? splitLines(*report) : std::vector<std::string>{};
}

std::vector<std::string> textsOf(const TutorRun& run) {
    std::vector<std::string> texts;
    for (const TraceRecord& record : run.recordsOf("OutText")) {
        texts.push_back(record.text("text"));
    }
    return texts;
}

// The last text written at a place of the screen: what it shows there at the end.
std::string lastTextAt(const TutorRun& run, std::int64_t x, std::int64_t y) {
    std::string shown;
    for (const TraceRecord& record : run.recordsOf("OutText")) {
        if (record.integer("x") == x && record.integer("y") == y) {
            shown = record.text("text");
        }
    }
    return shown;
}

std::vector<std::int64_t> tones(const TutorRun& run) {
    std::vector<std::int64_t> hz;
    for (const TraceRecord& record : run.recordsOf("sound")) {
        if (record.integer("hz") != 0) {
            hz.push_back(record.integer("hz"));
        }
    }
    return hz;
}

TEST(ExerciseE2e, EnoughStepsMeetTheGoalAndTheReportHoldsWhatTheScreenShowed) {
    const TutorRun run = runExercises(kToTheFirstExercise + kTuneShortOfTheGoal + "{Enter}" +
                                      kOneStepMore + "{Enter} {Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> texts = textsOf(run);
    EXPECT_THAT(texts, Contains("Goal: VSWR below 1.20"));
    EXPECT_THAT(texts, Contains("Not yet: VSWR 1.26"));
    EXPECT_THAT(texts, Contains("Matched: VSWR 1.19"));

    const std::vector<std::string> lines = reportLines(run);
    ASSERT_EQ(lines.size(), 1u) << "Example 302 was left at its page";
    const std::string& line = lines[0];
    EXPECT_EQ(jsonValue(line, "example"), "301");
    EXPECT_EQ(jsonValue(line, "met"), "true");
    EXPECT_EQ(jsonValue(line, "gave_up"), "false");
    EXPECT_EQ(jsonValue(line, "checks"), "2") << "the check short of the goal counts too";
    EXPECT_EQ(jsonValue(line, "values"), "{\"a\": 4.75, \"b\": 9.1}");
    EXPECT_EQ(jsonValue(line, "seconds"), "0") << "virtual time";
    // The reflection readout's values column on a 200-row screen.
    EXPECT_EQ(jsonNumber(line, "gamma"), std::stod(lastTextAt(run, 142, 150)));
    EXPECT_EQ(jsonNumber(line, "return_loss_db"), std::stod(lastTextAt(run, 154, 170)));
    EXPECT_EQ(jsonNumber(line, "vswr"), std::stod(lastTextAt(run, 140, 180)));
    EXPECT_LT(jsonNumber(line, "vswr"), 1.2);
}

TEST(ExerciseE2e, ACheckShortOfTheGoalSoundsTheErrorToneAndTuningGoesOn) {
    const TutorRun run = runExercises(kToTheFirstExercise + kTuneShortOfTheGoal + "{Enter}{Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(textsOf(run), Contains("Not yet: VSWR 1.26"));
    EXPECT_THAT(textsOf(run), Not(Contains(HasSubstr("Matched"))));
    EXPECT_THAT(tones(run), Contains(1000));
    // Escape while tuning ends the program; the exercise's result is kept all the same.
    const std::vector<std::string> lines = reportLines(run);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(jsonValue(lines[0], "met"), "false");
    EXPECT_EQ(jsonValue(lines[0], "gave_up"), "false");
    EXPECT_EQ(jsonValue(lines[0], "checks"), "1");
    EXPECT_EQ(jsonValue(lines[0], "values"), "{\"a\": 4.75, \"b\": 9}");
}

TEST(ExerciseE2e, MeetingTheGoalSoundsARisingTwoToneAndAnyKeyGoesOn) {
    const TutorRun run =
        runExercises(kToTheFirstExercise + kTuneShortOfTheGoal + kOneStepMore + "{Enter}x{Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::int64_t> hz = tones(run);
    ASSERT_GE(hz.size(), 2u);
    EXPECT_LT(hz[hz.size() - 2], hz.back()) << "rising";
    EXPECT_THAT(run.linesWritten(), Contains("Example 302")) << "the next page follows";
}

// The exercise has ended when its goal is met or given up: Escape at the key that
// would go on ends the program and keeps that result, once.
TEST(ExerciseE2e, EscapeAfterTheEndKeepsTheResult) {
    struct Case {
        const char* name;
        std::string keys;
        const char* met;
        const char* gaveUp;
    };
    const Case cases[] = {
        {"met", kTuneShortOfTheGoal + kOneStepMore + "{Enter}{Esc}", "true", "false"},
        {"given up", "G{Esc}", "false", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorRun run = runExercises(kToTheFirstExercise + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = reportLines(run);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(jsonValue(lines[0], "met"), c.met);
        EXPECT_EQ(jsonValue(lines[0], "gave_up"), c.gaveUp);
    }
}

TEST(ExerciseE2e, GivingUpSetsAndPlotsTheSolution) {
    const TutorRun run = runExercises(kToTheFirstExercise + "G {Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = reportLines(run);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(jsonValue(lines[0], "met"), "false");
    EXPECT_EQ(jsonValue(lines[0], "gave_up"), "true");
    EXPECT_EQ(jsonValue(lines[0], "checks"), "0");
    EXPECT_EQ(jsonValue(lines[0], "values"), "{\"a\": 4.67, \"b\": 9.39}");
    // The panel's rows of a and b, and the point of the solution near the chart's centre.
    EXPECT_EQ(lastTextAt(run, 60, 80), "    4.6700");
    EXPECT_EQ(lastTextAt(run, 60, 90), "    9.3900");
    const TraceRecord lastBar = run.recordsOf("Bar").back();
    EXPECT_NEAR(static_cast<double>(lastBar.integer("x1") + 2), 432, 2);
    EXPECT_NEAR(static_cast<double>(lastBar.integer("y1") + 1), 100, 2);
    EXPECT_LT(jsonNumber(lines[0], "vswr"), 1.2);
}

TEST(ExerciseE2e, TheHintIsAPageAndTheChartComesBackWithItsLocus) {
    const TutorRun run = runExercises(kToTheFirstExercise + "{Right}{F1} {Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.linesWritten(), Contains("A hint for Example 301"));
    // The chart set up twice after the schematic: for the sweep, and again after the hint.
    std::vector<std::size_t> chartStarts;
    for (std::size_t at = 0; at < run.trace.size(); ++at) {
        if (run.trace[at].op == "graphmode") {
            chartStarts.push_back(at);
        }
    }
    ASSERT_GE(chartStarts.size(), 3u) << "schematic, chart, chart again";
    const std::size_t chart = chartStarts[chartStarts.size() - 2];
    const std::size_t chartAgain = chartStarts.back();
    std::vector<std::string> firstBars;
    std::vector<std::string> barsAgain;
    for (std::size_t at = chart; at < run.trace.size(); ++at) {
        if (run.trace[at].op != "Bar") {
            continue;
        }
        const std::string where = std::to_string(run.trace[at].integer("x1")) + "," +
                                  std::to_string(run.trace[at].integer("y1"));
        (at < chartAgain ? firstBars : barsAgain).push_back(where);
    }
    ASSERT_THAT(firstBars, Not(IsEmpty()));
    // Every bar of the sweep and of the tuning, in order, and the point as it stands.
    std::vector<std::string> expected = firstBars;
    expected.push_back(firstBars.back());
    EXPECT_EQ(barsAgain, expected);
}

// The goal and the checks' answers clear only their own places, inside the screen of
// every card: a viewport past its edge would clear the whole chart. A VGA configuration
// on a CGA card gets CGA's 320-column mode.
TEST(ExerciseE2e, TheGoalLinesStayInsideTheScreenOnEveryCard) {
    for (const char* card : {"cga", "vga", "hercules"}) {
        SCOPED_TRACE(card);
        const TutorRun run =
            runTutor({.keys = kToTheFirstExercise + kTuneShortOfTheGoal + "{Enter}G{Esc}",
                      .arguments = {"--adapter", card, "--lessons", kExercises.string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // From the chart's mode set: the live chart's clearing (the tutorial's own
        // schematic page is drawn for the 640-column screen).
        std::size_t chart = 0;
        for (std::size_t at = 0; at < run.trace.size(); ++at) {
            if (run.trace[at].op == "graphmode") {
                chart = at;
            }
        }
        const std::int64_t width = run.trace[chart].integer("width");
        int viewports = 0;
        for (std::size_t at = chart; at < run.trace.size(); ++at) {
            if (run.trace[at].op == "SetViewPort") {
                ++viewports;
                EXPECT_LT(run.trace[at].integer("x2"), width) << "a viewport past the edge";
            }
        }
        EXPECT_GT(viewports, 0);
    }
}

// The handout shows each chart as its sweep ends: an exercise waits for no tuning there.
TEST(ExerciseE2e, TheHandoutStagesExercisesAsWorkedExamples) {
    const TutorRun run =
        runTutor({.arguments = {"--export", "handout", "--lessons", kExercises.string()},
                  .headless = false,
                  .withOut = false});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote the handout of 2 examples"));
    EXPECT_TRUE(fs::exists(run.workDir / "handout/302-chart.png"));
}

TEST(ExerciseE2e, AReportFileThatExistsIsNeverOverwritten) {
    const TutorRun first = runExercises(kToTheFirstExercise + "{Esc}");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::optional<std::string> kept = first.workFile("results.jsonl");
    ASSERT_TRUE(kept.has_value());
    const TutorRun second =
        runTutor({.keys = "{Esc}",
                  .arguments = {"--lessons", kExercises.string(), "--report", "results.jsonl"},
                  .sameFolderAs = &first});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_THAT(second.err, HasSubstr("results.jsonl exists already; it is not overwritten"));
    EXPECT_EQ(second.workFile("results.jsonl"), kept);
    EXPECT_THAT(second.trace, IsEmpty()) << "refused before any screen";
}

// The measured dipole's exercise: the sweep ends at 145 MHz, and the check there (the
// goal met by the file's solution, tuned by keys) and G's solution both take the
// antenna as the file measures it at 145 MHz, as --check-lessons does.
TEST(ExerciseE2e, TheMeasuredDipoleIsMatchedWhereTheSweepEnds) {
    const fs::path examples = fs::path(SMITH_SOURCE_DIR) / "examples";
    const TutorRun checked =
        runTutor({.videoConfig = std::nullopt,
                  .arguments = {"--check-lessons", (examples / "dipole-exercise.toml").string()},
                  .headless = false,
                  .withOut = false});
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_THAT(checked.out, HasSubstr("example 311: exercise, goal VSWR below 1.10; the solution "
                                       "gives VSWR 1.00"));
    // a from 4 to 12.8 pF in 44 steps of 0.2, b from 20 to 38.8 nH in 47 of 0.4.
    const std::string toTheSolution =
        "{PgUp}{PgUp}{PgUp}{PgUp}{Right}{Right}{Right}{Right}{Down}"
        "{PgUp}{PgUp}{PgUp}{PgUp}{Right}{Right}{Right}{Right}{Right}{Right}{Right}";
    struct Case {
        const char* name;
        std::string keys;
        const char* status;
    } cases[] = {
        {"tuned and checked", toTheSolution + "{Enter}", "Matched: VSWR 1.00"},
        {"given up", "G", "Solution: VSWR 1.00"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TutorRun run = runTutor({.keys = "  E  " + row.keys + " {Esc}",
                                       .arguments = {"--adapter", "vga", "--lessons",
                                                     (examples / "dipole-exercise.toml").string(),
                                                     "--report", "results.jsonl"}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(textsOf(run), Contains(row.status));
        const std::vector<std::string> lines = reportLines(run);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(jsonValue(lines[0], "values"), "{\"a\": 12.8, \"b\": 38.8}");
        EXPECT_LT(jsonNumber(lines[0], "vswr"), 1.1);
    }
}

}  // namespace
}  // namespace smith::e2e
