// Exercises in lesson files: what the reader takes from [section.example.exercise], every
// problem it reports there (the solution's own reading against the goal among them),
// the round trip through the writer, the check's line and the report's line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "lessons/exercise_check.h"
#include "lessons/exercise_report.h"
#include "lessons/lesson_file.h"
#include "lessons/sha256.h"
#include "lessons/sweep_summary.h"
#include "tutorial/exercise.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

using ::testing::ElementsAre;

// A 25-ohm load and a series resistor stepped 0, 5 ohms by the sweep: 25 ohms more in
// series matches the 50-ohm chart; 10 ohms give 35 ohms, VSWR 1.43.
constexpr std::string_view kNetwork = R"([[section]]
key = "Q"
title = "Exercises"

[[section.example]]
number = 301
load = { r = 25.0 }
sweep = { part = "a", steps = 3 }
pages = ["Example 301"]

[[section.example.part]]
slot = "a"
kind = "resistor"
link = "series"
value = 0.0
step = 5.0

[section.example.exercise]
)";  // the exercise's keys start at line 19

std::vector<std::string> problemLines(const std::string& exercise) {
    std::vector<LessonProblem> problems;
    const std::string text = std::string(kNetwork) + exercise;
    std::unique_ptr<LessonBook> book = readLessons(text, "f.toml", noFiles, problems);
    EXPECT_EQ(book == nullptr, anyError(problems));
    std::vector<std::string> lines;
    for (const LessonProblem& problem : problems) {
        lines.push_back(formatProblem("f.toml", problem));
    }
    return lines;
}

std::unique_ptr<LessonBook> readSound(const std::string& text) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessons(text, "f.toml", noFiles, problems);
    for (const LessonProblem& problem : problems) {
        ADD_FAILURE() << formatProblem("f.toml", problem);
    }
    return book;
}

// Null when the example has no exercise. The book has to hold a section with an example, and
// callers keep it alive while they use the pointer.
const Exercise* firstExercise(const LessonBook& book) {
    return book.tutorial().sections[0].examples[0].exercise;
}

TEST(ExerciseFile, TakesTheTunedPartsTheGoalTheSolutionAndTheHint) {
    // The parts are named out of slot order, frequency first, to show that the reader files them
    // by slot and not by their place in the list.
    const std::unique_ptr<LessonBook> book =
        readSound(std::string(kNetwork) + R"(tune = ["frequency", "a"]
goal = { vswr_below = 1.2 }
solution = { a = 25.0 }
hint = """
Add 25 ohms.
"""
)");
    ASSERT_NE(book, nullptr);
    const Exercise* exercise = firstExercise(*book);
    ASSERT_NE(exercise, nullptr);
    // Indexed by slot: 1 is part a, and the last, 6, is the frequency.
    EXPECT_THAT(exercise->tunable, ElementsAre(false, true, false, false, false, false, true));
    EXPECT_EQ(exercise->goal.kind, GoalKind::vswrBelow);
    EXPECT_EQ(exercise->goal.limit, 1.2);
    EXPECT_EQ(exercise->solution[1], 25.0);
    // The frequency is tuned but the solution does not mention it. That is allowed, and its value
    // stays empty instead of becoming 0.
    EXPECT_FALSE(exercise->solution[kFrequencySlot].has_value());
    // The text block's last newline ends the line and does not add an empty one after it.
    EXPECT_THAT(exercise->hint, ElementsAre("Add 25 ohms."));
}

TEST(ExerciseFile, AnExampleWithoutOneHasNone) {
    // Cut before the table's header, so the table is absent and not merely empty. An empty one
    // would be a problem, since "exercise" needs a goal.
    const std::unique_ptr<LessonBook> book =
        readSound(std::string(kNetwork.substr(0, kNetwork.find("[section.example.exercise]"))));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(firstExercise(*book), nullptr);
}

struct GoalCase {
    const char* name;
    // What goes between the braces of the goal's inline table.
    const char* goal;
    GoalKind kind;
    double limit;
};

const GoalCase kGoalCases[] = {
    {"vswr", "vswr_below = 1.5", GoalKind::vswrBelow, 1.5},
    {"gamma", "gamma_below = 0.1", GoalKind::gammaBelow, 0.1},
    {"return_loss", "return_loss_above_db = 20", GoalKind::returnLossAboveDb, 20},
    {"near_target", "near_target = 0.05", GoalKind::nearTarget, 0.05},
};

TEST(ExerciseFile, ReadsEachKindOfGoal) {
    for (const GoalCase& c : kGoalCases) {
        SCOPED_TRACE(c.name);
        std::string text(kNetwork);
        // Inserted before "pages" so that it is a key of the example; further down it would fall
        // into the part's table. The near_target goal cannot do without it, and readSound shows
        // that the other goals raise no problem over it.
        text.insert(text.find("pages ="), "target = { magnitude = 0.5, angle_deg = 45.0 }\n");
        const std::unique_ptr<LessonBook> book =
            readSound(text + "tune = [\"a\"]\ngoal = { " + c.goal + " }\n");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(firstExercise(*book)->goal.kind, c.kind);
        // Compared exactly, as the limit is taken over without arithmetic. The return loss is
        // written as a whole number, 20, and is accepted too.
        EXPECT_EQ(firstExercise(*book)->goal.limit, c.limit);
    }
}

struct ProblemCase {
    const char* name;
    const char* exercise;
    // The whole list in order, so a second problem following from the first would fail the case.
    std::vector<std::string> problems;
};

const ProblemCase kProblemCases[] = {
    {"a part the example lacks",
     "tune = [\"b\"]\ngoal = { vswr_below = 1.2 }\n",
     {"f.toml:19:9: \"exercise.tune\" names part \"b\", which this example does not have"}},
    {"no part name",
     "tune = [\"z\"]\ngoal = { vswr_below = 1.2 }\n",
     {"f.toml:19:9: \"exercise.tune\" must be one of \"a\" to \"e\" or \"frequency\", not "
      "\"z\""}},
    {"a part twice",
     "tune = [\"a\", \"a\"]\ngoal = { vswr_below = 1.2 }\n",
     {"f.toml:19:14: \"exercise.tune\" names \"a\" twice"}},
    {"nothing to tune",
     "tune = []\ngoal = { vswr_below = 1.2 }\n",
     {"f.toml:19:8: \"exercise.tune\" needs at least one part to tune"}},
    // The solution names its parts against "tune": one fault, no knock-on ones.
    {"nothing to tune, with a solution",
     "tune = []\ngoal = { vswr_below = 1.2 }\nsolution = { a = 25.0 }\n",
     {"f.toml:19:8: \"exercise.tune\" needs at least one part to tune"}},
    {"a part name for the list",
     "tune = \"a\"\ngoal = { vswr_below = 1.2 }\nsolution = { a = 25.0 }\n",
     {"f.toml:19:8: \"exercise.tune\" must be an array of part names, not a string"}},
    {"no goal", "tune = [\"a\"]\n", {"f.toml:18:1: \"exercise\" needs \"goal\""}},
    {"an empty goal",
     "tune = [\"a\"]\ngoal = {}\n",
     {"f.toml:20:8: \"exercise.goal\" needs one of \"vswr_below\", \"gamma_below\", "
      "\"return_loss_above_db\" or \"near_target\""}},
    {"two goals",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.2, gamma_below = 0.1 }\n",
     {"f.toml:20:42: \"exercise.goal\" holds one goal; \"gamma_below\" is a second"}},
    {"a misspelt goal",
     "tune = [\"a\"]\ngoal = { vswr_belw = 1.2 }\n",
     {"f.toml:20:10: unknown key \"exercise.goal.vswr_belw\" (did you mean "
      "\"exercise.goal.vswr_below\"?)"}},
    {"a VSWR no network can be below",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.0 }\n",
     {"f.toml:20:23: \"exercise.goal.vswr_below\" must be above 1, not 1"}},
    {"a reflection beyond the rim",
     "tune = [\"a\"]\ngoal = { gamma_below = 1.5 }\n",
     {"f.toml:20:24: \"exercise.goal.gamma_below\" must be at most 1, the rim of the chart, "
      "not 1.5"}},
    {"a return loss as the screen shows it",
     "tune = [\"a\"]\ngoal = { return_loss_above_db = -20.0 }\n",
     {"f.toml:20:33: \"exercise.goal.return_loss_above_db\" must be above 0, not -20: here the "
      "return loss is written as a positive number of dB, though the screen shows it negative "
      "(-20 dB there is 20 here)"}},
    {"a target goal without a target",
     "tune = [\"a\"]\ngoal = { near_target = 0.05 }\n",
     {"f.toml:20:24: a goal of \"near_target\" needs the example's \"target\""}},
    {"a solution for a part not tuned",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.2 }\nsolution = { b = 1.0 }\n",
     {"f.toml:21:14: \"exercise.solution\" gives \"b\", which \"exercise.tune\" does not name"}},
    {"a solution its kind does not allow",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.2 }\nsolution = { a = -1.0 }\n",
     {"f.toml:21:18: \"exercise.solution.a\" must be at least 0, not -1"}},
    {"a solution short of the goal",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.2 }\nsolution = { a = 10.0 }\n",
     {"f.toml:21:12: the solution gives VSWR 1.43; the goal is below 1.2"}},
    {"a solution short of a return loss",
     "tune = [\"a\"]\ngoal = { return_loss_above_db = 20.0 }\nsolution = { a = 10.0 }\n",
     {"f.toml:21:12: the solution gives return loss 15.1 dB; the goal is above 20 dB"}},
    {"an unknown key",
     "tune = [\"a\"]\ngoal = { vswr_below = 1.2 }\nhints = \"Add 25 ohms.\"\n",
     {"f.toml:21:1: unknown key \"exercise.hints\" (did you mean \"exercise.hint\"?)"}},
};

TEST(ExerciseFile, ReportsEachProblemWhereItStands) {
    for (const ProblemCase& c : kProblemCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemLines(c.exercise), c.problems);
    }
}

// The sweep leaves a at 7 ohms and tuning moves it by 7: 25 ohms (a match) lies between
// 21 and 28, where |Gamma| is 0.042 and 0.029.
TEST(ExerciseFile, ASolutionThatOnlyMeetsTheGoalOffTheTuningGridIsAWarning) {
    std::string network(kNetwork);
    network.replace(network.find("step = 5.0"), 10, "step = 7.0");
    struct Case {
        const char* name;
        const char* exercise;
        std::vector<std::string> problems;
    } cases[] = {
        {"only off the grid",
         "tune = [\"a\"]\ngoal = { gamma_below = 0.02 }\nsolution = { a = 25.0 }\n",
         {"f.toml:21:12: warning: the solution meets the goal only off the tuning grid, where a "
          "student cannot tune: tuning moves a by 7 ohm from 7, so the nearest values to 25 are 21 "
          "and 28; none of them meets the goal"}},
        {"a grid value meets it too",
         "tune = [\"a\"]\ngoal = { gamma_below = 0.05 }\nsolution = { a = 25.0 }\n",
         {}},
        {"on the grid",
         "tune = [\"a\"]\ngoal = { gamma_below = 0.05 }\nsolution = { a = 28.0 }\n",
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<LessonProblem> problems;
        const std::unique_ptr<LessonBook> book =
            readLessons(network + row.exercise, "f.toml", noFiles, problems);
        EXPECT_NE(book, nullptr) << "a warning: the file runs";
        std::vector<std::string> lines;
        for (const LessonProblem& problem : problems) {
            lines.push_back(formatProblem("f.toml", problem));
        }
        EXPECT_EQ(lines, row.problems);
    }
}

// A faulty part is the problem to mend: the solution is not worked out on a network
// that is not the one meant.
TEST(ExerciseFile, TheSolutionIsNotJudgedOnAFaultyExample) {
    std::string text(kNetwork);
    text.replace(text.find("step = 5.0"), 10, "step = \"5\"");
    std::vector<LessonProblem> problems;
    readLessons(text + "tune = [\"a\"]\ngoal = { vswr_below = 1.2 }\nsolution = { a = 10.0 }\n",
                "f.toml", noFiles, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message, ::testing::HasSubstr("\"step\""));
}

// The frequency's step is what tuning the frequency moves by: no warning that it does
// nothing when the sweep steps another part.
TEST(ExerciseFile, AFrequencyStepTunedByTheExerciseIsNoWarning) {
    std::string text(kNetwork);
    text.insert(text.find("pages ="), "frequency_step_mhz = 5.0\n");
    const std::string goal = "goal = { vswr_below = 1.2 }\n";
    std::vector<LessonProblem> problems;
    readLessons(text + "tune = [\"a\", \"frequency\"]\n" + goal, "f.toml", noFiles, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().message;
    readLessons(text + "tune = [\"a\"]\n" + goal, "f.toml", noFiles, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].warning);
    EXPECT_THAT(problems[0].message, ::testing::HasSubstr("\"frequency_step_mhz\" has no effect"));
}

TEST(ExerciseFile, RoundTripsThroughTheWriter) {
    std::string text(kNetwork);
    text.insert(text.find("pages ="), "target = { magnitude = 0.5, angle_deg = 45.0 }\n");
    // The solution's 25 ohms match the chart and land at its centre, 0.5 away from the target of
    // magnitude 0.5. The wide limit of 0.9 lets that pass, since readSound accepts no problem.
    text +=
        "tune = [\"a\", \"frequency\"]\ngoal = { near_target = 0.9 }\n"
        "solution = { a = 25.0, frequency = 120.5 }\nhint = \"\"\"\nAdd 25 ohms.\n\nOr "
        "less.\n\"\"\"\n";
    const std::unique_ptr<LessonBook> book = readSound(text);
    ASSERT_NE(book, nullptr);
    const std::string written = lessonFileText(book->tutorial());
    const std::unique_ptr<LessonBook> again = readSound(written);
    ASSERT_NE(again, nullptr);
    // Writing what was read back must give the same text. That alone would not notice something
    // the writer leaves out both times, so the fields are checked against the first text below.
    EXPECT_EQ(lessonFileText(again->tutorial()), written);
    const Exercise* exercise = firstExercise(*again);
    ASSERT_NE(exercise, nullptr);
    EXPECT_THAT(exercise->tunable, ElementsAre(false, true, false, false, false, false, true));
    EXPECT_EQ(exercise->goal.kind, GoalKind::nearTarget);
    EXPECT_EQ(exercise->solution[kFrequencySlot], 120.5);
    // The empty line in the middle of the hint belongs to it and has to survive both readings and
    // the writing.
    EXPECT_THAT(exercise->hint, ElementsAre("Add 25 ohms.", "", "Or less."));
}

TEST(ExerciseFile, TheCheckSaysTheGoalAndWhatTheSolutionGives) {
    // The goal is 1.5 here, not 1.2, so that the VSWR of 1.43 from 10 ohms meets it and the file
    // reads without a problem.
    const std::unique_ptr<LessonBook> book =
        readSound(std::string(kNetwork) +
                  "tune = [\"a\"]\ngoal = { vswr_below = 1.5 }\nsolution = { a = 10.0 }\n");
    ASSERT_NE(book, nullptr);
    const std::vector<std::string> lines = sweepEndLines(book->tutorial());
    ASSERT_EQ(lines.size(), 2u);
    // The exercise's line comes second for its example. Both figures have two decimals, so the
    // limit 1.5 is printed as 1.50.
    EXPECT_EQ(lines[1],
              "example 301: exercise, goal VSWR below 1.50; the solution gives VSWR 1.43");
}

// The solution is set on the network of the sweep's last plotted point, not its start.
TEST(ExerciseFile, TheSolutionStartsFromTheLastPlottedPoint) {
    std::string text(kNetwork);
    text.replace(text.find("kind = \"resistor\""), 17, "kind = \"reactance\"");
    text.insert(text.find("[section.example.exercise]"),
                "[[section.example.part]]\nslot = \"b\"\nkind = \"resistor\"\nlink = "
                "\"series\"\nvalue = 25.0\nstep = 0.0\n\n");
    // a: 0, then 5 ohms of reactance at the last point; b tuned. 50 + j5 ohms: |Gamma| 0.0499.
    const std::unique_ptr<LessonBook> book = readSound(
        text + "tune = [\"b\"]\ngoal = { gamma_below = 0.06 }\nsolution = { b = 25.0 }\n");
    ASSERT_NE(book, nullptr);
    const Example& example = book->tutorial().sections[0].examples[0];
    const std::optional<GoalReading> reading = solutionReading(example.setup, *example.exercise);
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->gammaMag, 5 / std::abs(std::complex<double>(100, 5)), 1e-12);
}

const LessonIdentity kLesson{.title = "RF Circuits: \"matching\" by hand",
                             .file = "stub.toml",
                             .sha256 = std::string(64, 'a'),
                             .exercises = {301, 302}};
constexpr std::string_view kLessonObject =
    "\"lesson\": {\"title\": \"RF Circuits: \\\"matching\\\" by hand\", \"file\": \"stub.toml\", "
    "\"sha256\": \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\", "
    "\"exercises\": [301, 302]}";
const std::string kProgramObject =
    std::string("\"program\": {\"name\": \"smith-tutor\", \"version\": \"") + SMITH_VERSION + "\"}";

TEST(ExerciseReportLine, HoldsTheResultInTheScreensFigures) {
    ExerciseResult result{.example = 301, .ended = ExerciseEnd::met, .checks = 2};
    result.values[1] = 4.75;
    result.values[2] = 9.099999999999989;  // a sum of steps, shown as 9.1000
    result.reading = {.gammaMag = 0.0858, .returnLossDb = -21.33241, .vswr = 1.18771};
    result.seconds = 48.25;
    const ReportedRun run{.attempt = 2,
                          .student = "Ada \"Byron\" Lovelace",
                          .lesson = &kLesson,
                          .endedAt = "2026-05-04T10:22:31Z"};
    EXPECT_EQ(
        reportLine(result, run),
        "{\"example\": 301, \"met\": true, \"gave_up\": false, \"checks\": 2, \"values\": "
        "{\"a\": 4.75, \"b\": 9.1}, \"vswr\": 1.1877, \"gamma\": 0.0858, "
        "\"return_loss_db\": -21.3324, \"seconds\": 48.3, \"attempt\": 2, \"ended\": \"met\", "
        "\"student\": \"Ada \\\"Byron\\\" Lovelace\", " +
            std::string(kLessonObject) + ", " + kProgramObject +
            ", \"ended_at\": \"2026-05-04T10:22:31Z\"}");
}

TEST(ExerciseReportLine, AReadoutWithoutAFiniteValueANameAndATimeUnknownAreNull) {
    ExerciseResult result{.example = 7, .ended = ExerciseEnd::gaveUp};
    result.values[kFrequencySlot] = 100;
    result.reading = {
        .gammaMag = 1, .returnLossDb = 0, .vswr = std::numeric_limits<double>::infinity()};
    const LessonIdentity untitled{.file = "f.toml", .sha256 = "0", .exercises = {7}};
    EXPECT_EQ(reportLine(result, {.lesson = &untitled}),
              "{\"example\": 7, \"met\": false, \"gave_up\": true, \"checks\": 0, \"values\": "
              "{\"frequency\": 100}, \"vswr\": null, \"gamma\": 1, \"return_loss_db\": 0, "
              "\"seconds\": 0, \"attempt\": 1, \"ended\": \"gave up\", \"student\": null, "
              "\"lesson\": {\"title\": null, \"file\": \"f.toml\", \"sha256\": \"0\", "
              "\"exercises\": [7]}, " +
                  kProgramObject + ", \"ended_at\": null}");
}

// Each way an exercise can end has its own word, as the README's table has it.
TEST(ExerciseReportLine, NamesEveryEnd) {
    const std::pair<ExerciseEnd, std::string_view> ends[] = {
        {ExerciseEnd::met, "met"},       {ExerciseEnd::gaveUp, "gave up"},
        {ExerciseEnd::escape, "escape"}, {ExerciseEnd::keysRanOut, "keys ran out"},
        {ExerciseEnd::closed, "closed"},
    };
    for (const auto& [ended, name] : ends) {
        EXPECT_EQ(exerciseEndName(ended), name);
    }
}

// A name in a report file's name: what any file system takes, nothing hidden, and a
// number that keeps the runs of one student apart.
TEST(ExerciseReportFileName, IsSafeForAnyFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> student;
        const char* lessonFile;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "Ada", "stub.toml", 1, "Ada-stub-001.jsonl"},
        {"blanks and accents", "Zoë O'Brien", "RF 1.toml", 12, "Zo__O_Brien-RF_1-012.jsonl"},
        {"a folder in the name", "../../etc/x", "a.toml", 3, "_._.._etc_x-a-003.jsonl"},
        {"no name", std::nullopt, ".hidden.toml", 999, "no-name-_hidden-999.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportFileName(c.student, c.lessonFile, c.number), c.expected);
    }
    // The name a page saves a run's lines under, made alike.
    EXPECT_EQ(resultsFileName("Zoë O'Brien", "RF 1.toml"), "Zo__O_Brien-RF_1-results.jsonl");
    EXPECT_EQ(resultsFileName(std::nullopt, "stub.toml"), "no-name-stub-results.jsonl");
}

// The digests of FIPS 180-4's examples, and of lengths round a block's end (as sha256sum
// gives them).
TEST(Sha256, GivesTheStandardsDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // The padding's length field fits the last block (55), just does not (56), or needs
    // a block of its own (64).
    EXPECT_EQ(sha256Hex(std::string(55, 'a')),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(sha256Hex(std::string(56, 'a')),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(sha256Hex(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace smith
