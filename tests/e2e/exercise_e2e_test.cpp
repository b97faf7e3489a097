// Exercises through the built smith-tutor, on the shipped single-stub exercise: tuned by
// keys to its goal (and short of it), given up, left by Escape, its hint shown and the
// chart drawn again; the report's lines against what the screen showed; a report file
// that exists already.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

TutorRun exportExercises(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--export", "handout", "--lessons", kExercises.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runTutor({.arguments = arguments, .headless = false, .withOut = false});
}

// The solutions' values as the readouts write them, and the answer's own words.
const char* const kSolutionTexts[] = {"4.6700", "9.3900",   "101.0000",
                                      "3.9700", "Solution", "class=\"answer\""};

// The handout shows each chart as its sweep ends: an exercise waits for no tuning there.
// After its pages stands its task: the goal, the parts to tune, the hint; no solution.
TEST(ExerciseE2e, TheHandoutGivesEachExercisesTaskAndNoSolution) {
    const TutorRun run = exportExercises();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote the handout of 2 examples"));
    EXPECT_TRUE(fs::exists(run.workDir / "handout/302-chart.png"));
    const std::string page = readWholeFile(run.workDir / "handout/index.html");
    for (const char* text :
         {"<h4>Your task</h4>\n<p>Goal: VSWR below 1.20.</p>",
          "Tune part a, the line (inches) and part b, the stub with a short end (inches):",
          "<p>Goal: within 0.050 of the target.</p>",
          "Tune part a, the inductor in series (nH) and part b, the capacitor in shunt (pF):",
          "<p>The hint (F1):</p>\n<pre class=\"page\">A hint for Example 301\n"}) {
        EXPECT_THAT(page, HasSubstr(text));
    }
    // The task stands after the example's pages, before its network.
    EXPECT_LT(page.find("Example 301\n\nA load of 25 - j40"), page.find("Your task"));
    EXPECT_LT(page.find("Your task"), page.find("The network of Example 301"));
    for (const fs::directory_entry& file : fs::directory_iterator(run.workDir / "handout")) {
        const std::string bytes = readWholeFile(file.path());
        for (const char* solution : kSolutionTexts) {
            EXPECT_EQ(bytes.find(solution), std::string::npos)
                << solution << " in " << file.path().filename();
        }
    }
}

// --answers: a teacher's copy, each solution with the readouts it gives, as
// --check-lessons works them out.
TEST(ExerciseE2e, TheHandoutWithAnswersGivesEachSolutionAndWhatItGives) {
    const TutorRun run = exportExercises({"--answers"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = readWholeFile(run.workDir / "handout/index.html");
    EXPECT_THAT(page, HasSubstr("<p class=\"answer\">Solution: a = 4.6700 inches and b = 9.3900 "
                                "inches. It gives VSWR 1.0019, |Γ| 0.0010 and a return loss of "
                                "-60.2367 dB: VSWR 1.00, the goal met.</p>"));
    EXPECT_THAT(page, HasSubstr("<p class=\"answer\">Solution: a = 101.0000 nH and b = 3.9700 pF. "
                                "It gives VSWR 3.0018, |Γ| 0.5002 and a return loss of -6.0168 dB: "
                                "0.000 from the target, the goal met.</p>"));
    const TutorRun check = runTutor({.arguments = {"--check-lessons", kExercises.string()},
                                     .headless = false,
                                     .withOut = false});
    EXPECT_THAT(check.out, HasSubstr("the solution gives VSWR 1.00"));
    EXPECT_THAT(check.out, HasSubstr("the solution gives 0.000 from the target"));
    // Only the handout asks for answers.
    const TutorRun refused = runTutor({.keys = "{Esc}", .arguments = {"--answers"}});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("--answers requires --export"));
}

// The SHA-256 of a file as sha256sum gives it.
std::string sha256Of(const fs::path& file) {
    const TutorRun run = runProgram("/usr/bin/sha256sum", {file.string()});
    return run.out.substr(0, run.out.find(' '));
}

// The version --version gives, its last word.
std::string programVersion() {
    const TutorRun run =
        runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    std::string version = run.out.substr(run.out.rfind(' ') + 1);
    return version.substr(0, version.find('\n'));
}

// Every field of a line as the README documents them, in their order: the result, then
// whose and which it is.
const std::vector<std::string> kReportFields = {
    "example", "met",     "gave_up", "checks",  "values", "vswr",    "gamma",   "return_loss_db",
    "seconds", "attempt", "ended",   "student", "lesson", "program", "ended_at"};

// The keys of a line's top level, in order (nested objects and arrays skipped).
std::vector<std::string> topLevelKeys(const std::string& line) {
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false;
    std::string text;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (inString) {
            if (c == '\\') {
                text += line[++at];
            } else if (c == '"') {
                inString = false;
                if (depth == 1 && line.compare(at + 1, 1, ":") == 0) {
                    keys.push_back(text);
                }
            } else {
                text += c;
            }
        } else if (c == '"') {
            inString = true;
            text.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

// Each way an exercise ends, as its line says it: the goal met or given up, Escape while
// tuning, and the key script used up while tuning (exit 124).
TEST(ExerciseE2e, EveryLineHoldsTheDocumentedFieldsForEveryEnd) {
    struct Case {
        const char* ended;
        std::string keys;
        int exitCode;
        std::vector<std::string> student;  // --student NAME, or nothing
        const char* studentField;
    };
    const Case cases[] = {
        {"met",
         kTuneShortOfTheGoal + kOneStepMore + "{Enter}{Esc}",
         0,
         {"--student", "Ada L."},
         "\"Ada L.\""},
        {"gave up", "G{Esc}", 0, {}, "null"},
        {"escape", "{Right}{Esc}", 0, {}, "null"},
        {"keys ran out", "{Right}{Enter}", 124, {"--student", "Zoë"}, "\"Zoë\""},
    };
    const std::string lessonObject =
        "{\"title\": \"RF Circuits: matching by hand\", \"file\": "
        "\"single-stub-exercise.toml\", \"sha256\": \"" +
        sha256Of(kExercises) + "\", \"exercises\": [301, 302]}";
    const std::string programObject =
        "{\"name\": \"smith-tutor\", \"version\": \"" + programVersion() + "\"}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        const TutorRun run = runExercises(kToTheFirstExercise + c.keys, c.student);
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::vector<std::string> lines = reportLines(run);
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0];
        EXPECT_EQ(topLevelKeys(line), kReportFields) << line;
        EXPECT_EQ(jsonValue(line, "ended"), "\"" + std::string(c.ended) + "\"");
        EXPECT_EQ(jsonValue(line, "met"), std::string(c.ended) == "met" ? "true" : "false");
        EXPECT_EQ(jsonValue(line, "gave_up"), std::string(c.ended) == "gave up" ? "true" : "false");
        EXPECT_EQ(jsonValue(line, "attempt"), "1");
        EXPECT_EQ(jsonValue(line, "student"), c.studentField);
        EXPECT_EQ(jsonValue(line, "lesson"), lessonObject);
        EXPECT_EQ(jsonValue(line, "program"), programObject);
        EXPECT_EQ(jsonValue(line, "ended_at"), "null") << "virtual time";
    }
}

// The section run twice in one run: the same exercise's second line is its attempt 2.
TEST(ExerciseE2e, ASecondTryInTheSameRunIsTheNextAttempt) {
    // 301 given up and gone on from, 302's page, schematic, given up, the closing page.
    const std::string section = "S  G   G  ";
    const TutorRun run = runExercises("  " + section + section + "{Esc}");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = reportLines(run);
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"301", "1"}, {"302", "1"}, {"301", "2"}, {"302", "2"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(jsonValue(lines[i], "example"), expected[i].first) << lines[i];
        EXPECT_EQ(jsonValue(lines[i], "attempt"), expected[i].second) << lines[i];
    }
}

// The file is made with the first line: a run that ends before any exercise leaves
// none, so the next run may take the name.
TEST(ExerciseE2e, NoReportFileBeforeTheFirstLine) {
    const TutorRun atThePage = runExercises("  S{Esc}");
    ASSERT_EQ(atThePage.exitCode, 0) << atThePage.err;
    EXPECT_FALSE(atThePage.workFile("results.jsonl").has_value());
    const TutorRun next = runTutor({.keys = kToTheFirstExercise + "G{Esc}",
                                    .arguments = {"--adapter", "vga", "--lessons",
                                                  kExercises.string(), "--report", "results.jsonl"},
                                    .sameFolderAs = &atThePage});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(reportLines(next).size(), 1u);
}

// --report DIR/: every run a file of its own, named by the student and the lesson, so a
// class machine takes the next student's run as it took the first.
TEST(ExerciseE2e, AReportFolderTakesEveryRunInAFileOfItsOwn) {
    const std::vector<std::string> folderReport = {"--adapter",         "vga",      "--lessons",
                                                   kExercises.string(), "--report", "class/"};
    const auto withStudent = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = folderReport;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const TutorRun first = runTutor(
        {.keys = kToTheFirstExercise + "G{Esc}", .arguments = withStudent({"--student", "Ada"})});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const TutorRun second = runTutor({.keys = kToTheFirstExercise + "{Esc}",
                                      .arguments = withStudent({"--student", "Ada"}),
                                      .sameFolderAs = &first});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const TutorRun nameless = runTutor(
        {.keys = kToTheFirstExercise + "{Esc}", .arguments = folderReport, .sameFolderAs = &first});
    ASSERT_EQ(nameless.exitCode, 0) << nameless.err;
    const TutorRun noExercise =
        runTutor({.keys = "  S{Esc}", .arguments = folderReport, .sameFolderAs = &first});
    ASSERT_EQ(noExercise.exitCode, 0) << noExercise.err;

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(first.workDir / "class")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ada-single-stub-exercise-001.jsonl",
                                               "Ada-single-stub-exercise-002.jsonl",
                                               "no-name-single-stub-exercise-001.jsonl"}));
    const std::optional<std::string> firstLines =
        first.workFile("class/Ada-single-stub-exercise-001.jsonl");
    ASSERT_TRUE(firstLines.has_value());
    EXPECT_THAT(*firstLines, HasSubstr("\"ended\": \"gave up\", \"student\": \"Ada\""));
}

TEST(ExerciseE2e, AStudentNameTheReportCannotTakeIsRefusedBeforeAnyScreen) {
    struct Case {
        const char* name;
        std::string student;
        const char* message;
    };
    const Case cases[] = {
        {"too long", std::string(41, 'x'), "is longer than 40 characters"},
        {"blank", "  ", "needs a name"},
        {"a control character", "Ada\x1b[2J", "holds a control character"},
        {"not UTF-8", "Zo\xeb", "is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorRun run = runExercises("{Esc}", {"--student", c.student});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(std::string("--student: ")));
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, Not(HasSubstr("\x1b"))) << "the name's control characters escaped";
        EXPECT_THAT(run.trace, IsEmpty());
    }
    // Forty characters, each a letter of two bytes, are a name.
    std::string forty;
    for (int i = 0; i < 40; ++i) {
        forty += "é";
    }
    const TutorRun fits = runExercises(kToTheFirstExercise + "G{Esc}", {"--student", forty});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
}

// The place is checked before the run, though the file is made only with its first line:
// a student is never told at the end of an exercise that its result cannot be kept.
TEST(ExerciseE2e, AReportPlaceThatCannotBeWrittenIsRefusedBeforeAnyScreen) {
    const TutorRun folder =
        runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    std::ofstream(folder.workDir / "a-file") << "not a folder\n";
    const std::pair<const char*, const char*> cases[] = {
        {"missing/r.jsonl", "missing/r.jsonl cannot be created: No such file or directory"},
        {"a-file/", "a-file/ is not a folder"},
        {"a-file", "a-file exists already; it is not overwritten"},
    };
    for (const auto& [place, message] : cases) {
        SCOPED_TRACE(place);
        const TutorRun run =
            runTutor({.keys = "{Esc}",
                      .arguments = {"--lessons", kExercises.string(), "--report", place},
                      .sameFolderAs = &folder});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(message));
        EXPECT_THAT(run.trace, IsEmpty());
    }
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
