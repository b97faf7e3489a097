// The workbench through the built smith-tutor: the scripts' contract (a file run, tuned
// three steps and saved draws the sweep exactly as --lessons does, then the next three
// points), the saved file's round trip, tuning at a range's edge and the frequency row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

namespace fs = std::filesystem;

// Builds the lesson most of these tests share, with part b as the swept part and its steps as the
// one thing that varies. A sweep of N steps plots N - 1 points from 0 pF, 2.5 pF apart: 8 steps
// give 7 points, 0 to 15 pF, and 2 steps give the single point at 0 pF. Part b stays last in the
// text, and no frequency is given, so the default of 100 MHz applies. Changing the values here
// changes the numbers expected further down.
std::string lessonWithSteps(int steps) {
    return "[[section]]\nkey = \"Q\"\ntitle = \"Tuning\"\n\n[[section.example]]\nnumber = 7\n"
           "load = { r = 25.0, x = -10.0 }\nreadout = \"admittance\"\n"
           "sweep = { part = \"b\", steps = " +
           std::to_string(steps) +
           " }\npages = [\"\"\"\nExample 7\n\"\"\"]\n\n"
           "[[section.example.part]]\nslot = \"a\"\nkind = \"line\"\nvalue = 3.0\nstep = 0.5\n"
           "z0 = 70.7\nvelocity_factor = 0.66\n\n"
           "[[section.example.part]]\nslot = \"b\"\nkind = \"capacitor\"\nlink = \"shunt\"\n"
           "value = 0.0\nstep = 2.5\n";
}

fs::path writeFile(const TempFolder& folder, const std::string& name, const std::string& text) {
    const fs::path path = folder.path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a program is started on the path. Binary mode keeps the newlines as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Two calls are equal when operation, text arguments and integer arguments all match; whatever
// else a record may hold does not count.
bool sameCall(const TraceRecord& a, const TraceRecord& b) {
    return a.op == b.op && a.strings == b.strings && a.integers == b.integers;
}

// The chart screen's records: from its mode set to the first key taken on it.
std::vector<TraceRecord> chartUpToItsFirstKey(const TutorRun& run) {
    // Keeps the last mode set, because a run enters graphics mode more than once and the chart is
    // the last screen to do so. With no mode set in the trace it stays 0 and the records begin at
    // the start of the trace.
    std::size_t start = 0;
    for (std::size_t at = 0; at < run.trace.size(); ++at) {
        if (run.trace[at].op == "graphmode") {
            start = at;
        }
    }
    std::vector<TraceRecord> records;
    // The key record itself is left out. A trace without a key after the mode set is taken to its
    // end.
    for (std::size_t at = start; at < run.trace.size() && run.trace[at].op != "key"; ++at) {
        records.push_back(run.trace[at]);
    }
    return records;
}

// The workbench's chart up to its first key: call for call the lesson's sweep, then only
// what the workbench adds once tuning starts (its ring round the newest point, the key
// hint and the starred value in the chart's free lines).
::testing::AssertionResult drawsTheSameChart(const TutorRun& explored,
                                             const std::vector<TraceRecord>& lessonChart) {
    const std::vector<TraceRecord> workbenchChart = chartUpToItsFirstKey(explored);
    // Comes before the loop that follows, which indexes both lists by the lesson's length.
    if (workbenchChart.size() < lessonChart.size()) {
        return ::testing::AssertionFailure() << workbenchChart.size() << " records where the "
                                             << "lesson draws " << lessonChart.size();
    }
    for (std::size_t at = 0; at < lessonChart.size(); ++at) {
        if (!sameCall(workbenchChart[at], lessonChart[at])) {
            return ::testing::AssertionFailure()
                   << "record " << at << ": " << workbenchChart[at].op;
        }
    }
    // The records past the common part may be text or a ring, but another bar, sound or delay
    // would mean the workbench plotted or played more than the lesson's sweep before a key was
    // pressed.
    for (std::size_t at = lessonChart.size(); at < workbenchChart.size(); ++at) {
        const std::string& op = workbenchChart[at].op;
        if (op == "Bar" || op == "sound" || op == "delay") {
            return ::testing::AssertionFailure() << "record " << at << " after the sweep: " << op;
        }
    }
    return ::testing::AssertionSuccess();
}

// One Bar record stands for one plotted point in these tests, so the size of this list is the
// number of points, and their order is the order of plotting.
std::vector<TraceRecord> bars(const std::vector<TraceRecord>& records) {
    std::vector<TraceRecord> found;
    for (const TraceRecord& record : records) {
        if (record.op == "Bar") {
            found.push_back(record);
        }
    }
    return found;
}

// The records after the chart's first key up to the next mode change.
std::vector<TraceRecord> afterTheSweep(const TutorRun& run) {
    // The chart is found as in chartUpToItsFirstKey, by the last mode set. In a run that goes to
    // the chart twice this is the second visit.
    std::size_t chart = 0;
    for (std::size_t at = 0; at < run.trace.size(); ++at) {
        if (run.trace[at].op == "graphmode") {
            chart = at;
        }
    }
    std::vector<TraceRecord> records;
    bool tuning = false;
    for (std::size_t at = chart; at < run.trace.size(); ++at) {
        // Leaving the chart for the form ends the tuning. What the form does afterwards, such as
        // saving or sounding a tone, must not be counted as part of it.
        if (run.trace[at].op == "textmode") {
            break;
        }
        // Once set, the flag stays set, so the first key's own record is included along with
        // everything after it. Together with chartUpToItsFirstKey this splits the chart's records
        // in two without overlap.
        tuning = tuning || run.trace[at].op == "key";
        if (tuning) {
            records.push_back(run.trace[at]);
        }
    }
    return records;
}

// The Q is the section key that lessonWithSteps writes. Escape is the first key taken on the
// chart, so it marks the end of the sweep in the trace.
const std::string kLessonsKeys = "  Q  {Esc}";  // start-up, the section, pager, schematic

// The adapter is both the --adapter argument and the name of the test instance, so it has to be
// unique and made of letters and digits only. The second field is handed to the run as its video
// configuration.
struct Card {
    const char* adapter;
    const char* videoConfig;
};

class WorkbenchOnEveryCard : public ::testing::TestWithParam<Card> {};

// Compares three runs on one card: the workbench tuned by three steps, the lesson as it is, and a
// lesson whose sweep is three steps longer. The first two must agree up to the sweep's end, the
// first and third on the points after it.
TEST_P(WorkbenchOnEveryCard, ARunFileTunedThreeStepsDrawsTheSweepThenTheNextThreePoints) {
    const Card card = GetParam();
    TempFolder files;
    const fs::path lesson = writeFile(files, "tuning.toml", lessonWithSteps(8));
    const fs::path longer = writeFile(files, "longer.toml", lessonWithSteps(8 + 3));

    // F2 runs the form, the space passes the schematic, each Right tunes one step up, Enter goes
    // back to the form, F3 saves and Escape ends. As the network is saved by then, Escape asks
    // nothing and the exit code is 0.
    const TutorRun explored =
        runTutor({.videoConfig = card.videoConfig,
                  .keys = "{F2} {Right}{Right}{Right}{Enter}{F3}{Esc}",
                  .arguments = {"--adapter", card.adapter, "--explore", lesson.string()}});
    ASSERT_EQ(explored.exitCode, 0) << explored.err;
    const TutorRun lessons =
        runTutor({.videoConfig = card.videoConfig,
                  .keys = kLessonsKeys,
                  .arguments = {"--adapter", card.adapter, "--lessons", lesson.string()}});
    ASSERT_EQ(lessons.exitCode, 0) << lessons.err;

    const std::vector<TraceRecord> sweep = chartUpToItsFirstKey(lessons);
    ASSERT_TRUE(drawsTheSameChart(explored, sweep));
    // Guards against two empty charts that would agree with each other: 8 steps must give 7 bars.
    ASSERT_EQ(bars(sweep).size(), 7U);

    // The next three values are the points a sweep three steps longer plots.
    const TutorRun longerRun =
        runTutor({.videoConfig = card.videoConfig,
                  .keys = kLessonsKeys,
                  .arguments = {"--adapter", card.adapter, "--lessons", longer.string()}});
    const std::vector<TraceRecord> longerBars = bars(chartUpToItsFirstKey(longerRun));
    const std::vector<TraceRecord> tunedBars = bars(afterTheSweep(explored));
    // Both counts are asserted before the loop, which reads longerBars up to index 9 and tunedBars
    // up to index 2.
    ASSERT_EQ(longerBars.size(), 10U);
    ASSERT_EQ(tunedBars.size(), 3U);
    // The sweep's 7 points end at 15 pF, so the tuned ones are 17.5, 20 and 22.5 pF, which the
    // longer sweep holds at indexes 7, 8 and 9.
    for (std::size_t at = 0; at < 3; ++at) {
        EXPECT_TRUE(sameCall(tunedBars[at], longerBars[7 + at])) << "tuned point " << at;
    }

    // Saved with the tuned value: the one the longer sweep's value row shows last.
    const std::optional<std::string> saved = explored.workFile("workbench-001.toml");
    ASSERT_TRUE(saved);
    std::string lastValueRow;
    // Each point rewrites the value row at this place, so the last match is the value of the last
    // point. The coordinates are read only from OutText records, since the test of the operation
    // comes first.
    for (const TraceRecord& record : chartUpToItsFirstKey(longerRun)) {
        if (record.op == "OutText" && record.integer("x") == 60 && record.integer("y") == 90) {
            lastValueRow = record.text("text");
        }
    }
    // Searching from the end finds part b's value, the last one in the file; part a's value stands
    // before it. The 8 added below is the length of the searched text, so the number is read from
    // right behind it.
    const std::size_t value = saved->rfind("value = ");
    ASSERT_NE(value, std::string::npos);
    // Formats the saved number as the chart does, right-aligned in ten columns with four decimals:
    // 22.5 becomes "22.5000" with three blanks before it. Comparing the formatted text avoids
    // depending on how the file writes the number.
    std::array<char, 32> shown{};
    std::snprintf(shown.data(), shown.size(), "%10.4f",
                  std::strtod(saved->c_str() + value + 8, nullptr));
    EXPECT_EQ(shown.data(), lastValueRow);
    const fs::path savedPath = writeFile(files, "saved.toml", *saved);
    // Checking lessons draws nothing, so this run goes without a video configuration, a headless
    // screen or an output option. Exit code 0 means the saved file is accepted as a lesson file.
    const TutorRun checked = runTutor({.videoConfig = std::nullopt,
                                       .arguments = {"--check-lessons", savedPath.string()},
                                       .headless = false,
                                       .withOut = false});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
}

// The last argument names each instance by its adapter, so a failure shows the card in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Cards, WorkbenchOnEveryCard,
                         ::testing::Values(Card{"cga", "C"}, Card{"ega", "E"}, Card{"vga", "V"},
                                           Card{"hercules", "H"}),
                         [](const auto& card) { return std::string(card.param.adapter); });

// Saves an untouched form, opens the saved file and saves again. Equal text in both files shows
// that nothing is lost or reformatted between reading and writing, whatever the layout of the
// first lesson was.
TEST(WorkbenchE2e, TheSavedFileOpensToTheSameFormAndSavesTheSameFile) {
    TempFolder files;
    const fs::path lesson = writeFile(files, "tuning.toml", lessonWithSteps(5));
    const TutorRun first =
        runTutor({.keys = "{F3}{Esc}", .arguments = {"--explore", lesson.string()}});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::optional<std::string> saved = first.workFile("workbench-001.toml");
    ASSERT_TRUE(saved);
    EXPECT_THAT(*saved, ::testing::HasSubstr("velocity_factor = 0.66"));
    // The line's velocity factor in its field, its unit a blank after it.
    EXPECT_THAT(first.finalTextSnapshot(),
                ::testing::Contains(::testing::EndsWith("[ 0.66] inches")));
    const fs::path savedPath = writeFile(files, "saved.toml", *saved);
    // Runs in the first run's folder, where workbench-001.toml is already taken, so this save has
    // to pick another number.
    const TutorRun second = runTutor({.keys = "{F3}{Esc}",
                                      .arguments = {"--explore", savedPath.string()},
                                      .sameFolderAs = &first});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The next free number; the first file left as it was.
    EXPECT_EQ(second.workFile("workbench-001.toml"), saved);
    EXPECT_EQ(second.workFile("workbench-002.toml"), saved);
}

// The link points at a file that does not exist. A test for existence that follows links would
// call the name free, and writing to it would then create the target. The name must count as
// taken, so the save goes to 002 and the target stays absent.
TEST(WorkbenchE2e, SavingNeverFollowsALink) {
    TempFolder files;
    // This run only provides a work folder to put the link in; the form is untouched, so Escape
    // ends it at once.
    const TutorRun run = runTutor({.keys = "{Esc}", .arguments = {"--explore"}});
    fs::create_symlink(files.path() / "elsewhere.toml", run.workDir / "workbench-001.toml");
    const TutorRun saving =
        runTutor({.keys = "{F3}{Esc}", .arguments = {"--explore"}, .sameFolderAs = &run});
    ASSERT_EQ(saving.exitCode, 0) << saving.err;
    EXPECT_FALSE(fs::exists(files.path() / "elsewhere.toml"));
    EXPECT_TRUE(saving.workFile("workbench-002.toml"));
}

// A refusal or a reported problem is heard as a 1000 Hz sound, so counting these counts the
// refusals. The conditional applies to the whole "and" expression, and the frequency is read only
// from sound records.
std::size_t errorTones(const std::vector<TraceRecord>& records) {
    std::size_t tones = 0;
    for (const TraceRecord& record : records) {
        tones += record.op == "sound" && record.integer("hz") == 1000 ? 1U : 0U;
    }
    return tones;
}

// Each case counts the points plotted and the tones sounded after the sweep. A refused key must
// sound a tone and plot nothing. For instance, Right, Left, Left goes from 0 to 2.5 pF, back to 0,
// then is refused at -2.5 pF: two points and one refusal.
TEST(WorkbenchE2e, TuningAtTheEdgesAndTheFrequencyRow) {
    struct Case {
        const char* name;
        const char* keys;  // on the chart, after the sweep of steps 2: one point at 0 pF
        // Counts bars after the first key only, so the sweep's own point at 0 pF is not among
        // them.
        std::size_t points;
        std::size_t refusals;
    } cases[] = {
        {"BelowZeroIsRefused", "{Left}", 0, 1},
        {"TenDownFromZeroIsRefused", "{PgDn}", 0, 1},
        {"UpThenDownBackToZero", "{Right}{Left}{Left}", 2, 1},
        {"TenUp", "{PgUp}", 1, 0},
        {"TheFrequencyBelowTheLine", "{Down}{Right}{Right}", 2, 0},
        {"UpFromTheLineIsTheFrequency", "{Up}{Up}{Left}", 1, 0},
    };
    TempFolder files;
    const fs::path lesson = writeFile(files, "edge.toml", lessonWithSteps(2));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The selection starts on the swept part b. The rows wrap around: Down from b reaches the
        // frequency, and so do two Ups, by way of part a. The final y answers the question that
        // Escape asks when tuning has left the network unsaved.
        const TutorRun run =
            runTutor({.keys = std::string("{F2} ") + row.keys + "{Esc}y",
                      .arguments = {"--adapter", "vga", "--explore", lesson.string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<TraceRecord> tuning = afterTheSweep(run);
        EXPECT_EQ(bars(tuning).size(), row.points);
        EXPECT_EQ(errorTones(tuning), row.refusals);
    }
}

TEST(WorkbenchE2e, TuningTheFrequencyRewritesItsRow) {
    TempFolder files;
    const fs::path lesson = writeFile(files, "edge.toml", lessonWithSteps(2));
    const TutorRun run =
        runTutor({.keys = "{F2} {Down}{Right}{Enter}{Esc}y",
                  .arguments = {"--adapter", "vga", "--explore", lesson.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Needed because the check inside the loop says nothing when no record matches; without the
    // flag, a row that was never redrawn would pass.
    bool rewritten = false;
    for (const TraceRecord& record : afterTheSweep(run)) {
        if (record.op == "OutText" && record.integer("y") == 130 && record.integer("x") == 60) {
            EXPECT_EQ(record.text("text"), "  101.0000");  // 100 MHz and the default 1 MHz step
            rewritten = true;
        }
    }
    EXPECT_TRUE(rewritten);
    // Back on the form with the tuned frequency.
    EXPECT_THAT(run.finalTextSnapshot(),
                ::testing::Contains(::testing::HasSubstr("[         101]")));
}

// The bad value is typed but not confirmed with Enter, so F2 has to take in the open field before
// it checks the form.
TEST(WorkbenchE2e, AProblemIsSaidOnTheStatusLineWithTheErrorTone) {
    // Part a a capacitor of -5 pF: Tab to part a's kind, Right, Tab Tab to its value.
    const TutorRun run =
        runTutor({.keys = "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Right}{Tab}{Tab}-5{F2}",
                  .arguments = {"--explore"}});
    ASSERT_EQ(run.exitCode, 124) << run.err;  // the keys ran out on the form
    const std::vector<std::string> screen = run.finalTextSnapshot();
    // Keeps the reads of rows 21 to 23 in bounds; rows count from 0, so these are the last ones of
    // a 24-row screen.
    ASSERT_GE(screen.size(), 24U);
    // The message may run over both rows, so they are joined with a blank before searching.
    const std::string status = screen[22] + " " + screen[23];
    EXPECT_THAT(status, ::testing::HasSubstr("value"));
    EXPECT_THAT(status, ::testing::HasSubstr("-5"));
    EXPECT_EQ(errorTones(run.trace), 1U);
    // One mode set is there even when nothing is run. Going on to the schematic and the chart
    // would add two more.
    EXPECT_TRUE(run.recordsOf("graphmode").size() == 1U) << "nothing ran";
}

// A folder of its own holding the measured antenna's lesson as examples/ beside it.
TutorRun folderWithTheAntennaLesson() {
    // Run only to obtain a work folder. The returned run has to be kept by the caller, as later
    // runs are pointed at it to work in the same folder.
    TutorRun first = runTutor({.keys = "{Esc}", .arguments = {"--explore"}});
    const fs::path examples = first.workDir / "examples";
    fs::create_directory(examples);
    // Both files are needed, since the lesson takes its load from the measurement file beside it.
    for (const char* name : {"dipole-match.toml", "dipole.s1p"}) {
        fs::copy_file(fs::path(SMITH_SOURCE_DIR) / "examples" / name, examples / name);
    }
    return first;
}

// Follows a load whose path is relative through opening, running, saving and checking. The runs
// all share one folder, because the paths on their command lines and in the saved file are
// relative to it.
TEST(WorkbenchE2e, AMeasuredLoadRunsAsItsLessonDoesAndIsSavedWithIt) {
    const TutorRun folder = folderWithTheAntennaLesson();
    const TutorRun explored = runTutor({.keys = "{F2} {Enter}{F3}{Esc}",
                                        .arguments = {"--explore", "examples/dipole-match.toml"},
                                        .sameFolderAs = &folder});
    ASSERT_EQ(explored.exitCode, 0) << explored.err;
    // The lesson lies in examples/, but the form shows the load's path as seen from the current
    // folder. The saved file lands in that folder, so it needs the same form of the path to find
    // the load again.
    EXPECT_THAT(explored.finalTextSnapshot(),
                ::testing::Contains(::testing::HasSubstr("[examples/dipole.s1p ")));
    const TutorRun lessons = runTutor({.keys = "  H  {Esc}",
                                       .arguments = {"--lessons", "examples/dipole-match.toml"},
                                       .sameFolderAs = &folder});
    ASSERT_EQ(lessons.exitCode, 0) << lessons.err;
    const std::vector<TraceRecord> sweep = chartUpToItsFirstKey(lessons);
    ASSERT_TRUE(drawsTheSameChart(explored, sweep));
    ASSERT_EQ(bars(sweep).size(), 41U);

    // Saved beside the folder's files, the load named from there, and read back clean.
    const std::optional<std::string> saved = explored.workFile("workbench-001.toml");
    ASSERT_TRUE(saved);
    EXPECT_THAT(*saved, ::testing::HasSubstr("touchstone = \"examples/dipole.s1p\""));
    const TutorRun checked = runTutor({.videoConfig = std::nullopt,
                                       .arguments = {"--check-lessons", "workbench-001.toml"},
                                       .headless = false,
                                       .withOut = false,
                                       .sameFolderAs = &explored});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
}

TEST(WorkbenchE2e, AMeasuredLoadOutsideTheCurrentFolderIsRefusedSayingWhy) {
    // An absolute path into the source tree, while the program runs in a work folder of its own,
    // so the lesson's measurement file is not below the current folder.
    const fs::path lesson = fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole-match.toml";
    const TutorRun run = runTutor({.keys = "{Esc}", .arguments = {"--explore", lesson.string()}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, ::testing::HasSubstr("its measured load dipole.s1p lies outside the "
                                              "current folder"));
}

TEST(WorkbenchE2e, ABadMeasuredFileIsSaidWithItsPlaceAndItsFieldSelected) {
    const TutorRun folder = runTutor({.keys = "{Esc}", .arguments = {"--explore"}});
    // The second frequency, 144, is lower than the 145 before it. It stands at the start of the
    // file's third line, which is the 3:1 expected in the message.
    std::ofstream(folder.workDir / "bad.s1p") << "# MHz S RI R 50\n145 0.1 0.2\n144 0.1 0.2\n";
    // Typed into the Touchstone field, two Tabs from the first.
    const TutorRun run = runTutor({.keys = "{Tab}{Tab}bad.s1p{Enter}{F2}",
                                   .arguments = {"--explore"},
                                   .sameFolderAs = &folder});
    ASSERT_EQ(run.exitCode, 124) << run.err;  // the keys ran out on the form
    const std::vector<std::string> screen = run.finalTextSnapshot();
    ASSERT_GE(screen.size(), 24U);
    EXPECT_THAT(screen[21], ::testing::HasSubstr("A measured load"));  // its field's meaning
    const std::string status = screen[22] + " " + screen[23];
    EXPECT_THAT(status, ::testing::HasSubstr("bad.s1p:3:1: frequency \"144\" does not rise"));
    EXPECT_EQ(errorTones(run.trace), 1U);
}

// A frequency sweep from 80 MHz in 42 steps of 1 MHz, part a a 10 pF capacitor, and
// part b a shunt capacitor at 0 pF with no step of its own.
std::string frequencySweepLesson() {
    // The 42 steps give 41 points, from 80 to 120 MHz, so tuning starts at 120 MHz while the form
    // still holds 80 as the sweep's start. The zero step of part b makes the workbench choose a
    // step for it.
    return "[[section]]\nkey = \"Q\"\ntitle = \"Back\"\n\n[[section.example]]\nnumber = 7\n"
           "frequency_mhz = 80.0\nfrequency_step_mhz = 1.0\nload = { r = 25.0, x = -10.0 }\n"
           "sweep = { part = \"frequency\", steps = 42 }\npages = [\"\"\"\nExample 7\n\"\"\"]\n\n"
           "[[section.example.part]]\nslot = \"a\"\nkind = \"capacitor\"\nlink = \"series\"\n"
           "value = 10.0\nstep = 1.0\n\n"
           "[[section.example.part]]\nslot = \"b\"\nkind = \"capacitor\"\nlink = \"shunt\"\n"
           "value = 0.0\nstep = 0.0\n";
}

std::string statusOf(const std::vector<std::string>& screen) {
    // A screen with too few rows gives an empty text, so a caller's search fails as an ordinary
    // expectation and nothing is read out of bounds.
    return screen.size() < 24 ? "" : screen[22] + " " + screen[23];
}

// The chart's texts where the workbench writes the starred value, in order.
std::vector<std::string> starredValueTexts(const TutorRun& run) {
    std::vector<std::string> texts;
    // Goes through the whole trace, so the text written before the first key is included as well
    // as the one after each tuning key.
    for (const TraceRecord& record : run.trace) {
        if (record.op == "OutText" && record.integer("x") == 2 && record.integer("y") == 25) {
            texts.push_back(record.text("text"));
        }
    }
    return texts;
}

// The sweep ends at 120 MHz, but going back without tuning must leave 80 in the frequency field.
// Three Rights reach 123 MHz, which then becomes the start of the sweep. Tuning part a instead
// changes 10 pF to 11 and again leaves the frequency at 80.
TEST(WorkbenchE2e, BackOnTheFormOnlyTheTunedValuesHaveChanged) {
    struct Case {
        const char* name;
        // No case ends with Escape: each leaves the program waiting on the form, whose last screen
        // is then examined. That is why 124 is the expected exit code here.
        const char* keys;       // on the chart after the sweep, then back to the form
        const char* frequency;  // its field afterwards
        const char* partA;      // its value's field
        const char* status;
    } cases[] = {
        {"NothingTuned", "{Enter}", "[          80]", "[        10]",
         "nothing was tuned, the form is as it was"},
        {"TwiceRunTwiceBack", "{Enter}{F2} {Enter}", "[          80]", "[        10]",
         "nothing was tuned"},
        {"KeysThatSumToNothing", "{Right}{Left}{PgUp}{PgDn}{Enter}", "[          80]",
         "[        10]", "nothing was tuned"},
        {"TheSweptFrequencyIsTheSweepsStart", "{Right}{Right}{Right}{Enter}", "[         123]",
         "[        10]", "the frequency is now 123 MHz; the sweep starts there"},
        {"APartThatIsNotSwept", "{Up}{Up}{Right}{Enter}", "[          80]", "[        11]",
         "a is now 11 pF."},
    };
    TempFolder files;
    const fs::path lesson = writeFile(files, "back.toml", frequencySweepLesson());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TutorRun run = runTutor(
            {.keys = std::string("{F2} ") + row.keys, .arguments = {"--explore", lesson.string()}});
        ASSERT_EQ(run.exitCode, 124) << run.err;  // the keys ran out on the form
        const std::vector<std::string> screen = run.finalTextSnapshot();
        ASSERT_GE(screen.size(), 24U);
        EXPECT_THAT(screen[4], ::testing::HasSubstr(row.frequency));
        EXPECT_THAT(screen[8], ::testing::HasSubstr(row.partA));
        EXPECT_THAT(statusOf(screen), ::testing::HasSubstr(row.status));
    }
}

// Part b stands at 0 pF with a step of 0: tuning moves it by the kind's step, and the
// chart says the step it uses beside the value and its unit.
TEST(WorkbenchE2e, APartAtZeroWithoutAStepTunesByItsKindsStepAndSavesClean) {
    TempFolder files;
    const fs::path lesson = writeFile(files, "zero.toml", frequencySweepLesson());
    const TutorRun run = runTutor({.keys = "{F2} {Up}{Right}{Right}{Enter}{F3}",
                                   .arguments = {"--explore", lesson.string()}});
    ASSERT_EQ(run.exitCode, 124) << run.err;
    // The first text belongs to the swept frequency at the sweep's end. Up selects part b and
    // shows it before it is changed, and the two Rights then give 1 and 2 pF.
    EXPECT_THAT(starredValueTexts(run),
                ::testing::ElementsAre("F = 120 MHz, step 1", "b = 0 pF, step 1",
                                       "b = 1 pF, step 1", "b = 2 pF, step 1"));
    EXPECT_THAT(statusOf(run.finalTextSnapshot()), ::testing::HasSubstr("Saved as"));
    const std::optional<std::string> saved = run.workFile("workbench-001.toml");
    ASSERT_TRUE(saved);
    // The step used for tuning is not written back: the file keeps the step of 0 it was opened
    // with, and only the value has changed.
    EXPECT_THAT(*saved, ::testing::HasSubstr("value = 2.0\nstep = 0.0\n"));
    EXPECT_THAT(*saved, ::testing::HasSubstr("frequency_mhz = 80.0\n"));  // the sweep's start
}

// The cases cover the form and the chart, each unchanged, changed and answered. Only y or Y ends
// the program; another key goes back to where the question was asked. In the case of two Escapes
// after typing, the first drops the typed text, so the form is unchanged when the second one ends
// the program.
TEST(WorkbenchE2e, EscapeAsksFirstOnlyWhileTheNetworkIsUnsaved) {
    struct Case {
        const char* name;
        const char* keys;
        int exitCode;  // 124: the keys ran out with the question, or after it
        bool asked;
    } cases[] = {
        {"AFormAsItBegan", "{Esc}", 0, false},
        {"ATypedValue", "75{Enter}{Esc}", 124, true},
        {"ATypedValueAndY", "75{Enter}{Esc}y", 0, true},
        {"AnyOtherKeyGoesBack", "75{Enter}{Esc}n", 124, true},
        {"SavedFirst", "75{Enter}{F3}{Esc}", 0, false},
        {"TypingStoppedThenEnded", "75{Esc}{Esc}", 0, false},
        {"TheChartUntuned", "{F2} {Esc}", 0, false},
        {"TheChartTuned", "{F2} {Right}{Esc}", 124, true},
        {"TheChartTunedAndY", "{F2} {Right}{Esc}Y", 0, true},
        {"TheChartGoesOnAfterAnyOtherKey", "{F2} {Right}{Esc}n{Right}{Enter}", 124, true},
    };
    TempFolder files;
    const fs::path lesson = writeFile(files, "edge.toml", lessonWithSteps(2));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TutorRun run =
            runTutor({.keys = row.keys, .arguments = {"--explore", lesson.string()}});
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        bool asked = false;
        for (const TraceRecord& record : run.trace) {
            // The form and the chart write the question through different calls. On the form it is
            // searched for within the written text, on the chart the whole text has to match.
            const bool onForm = record.op == "writeAt" &&
                                record.text("text").find("End the workbench?") != std::string::npos;
            const bool onChart =
                record.op == "OutText" &&
                record.text("text") == "End the workbench? The network is not saved.";
            asked = asked || onForm || onChart;
        }
        EXPECT_EQ(asked, row.asked);
    }
    // Back on the chart the tuning goes on: two steps up in all.
    const TutorRun backOnTheChart = runTutor(
        {.keys = "{F2} {Right}{Esc}n{Right}{Enter}", .arguments = {"--explore", lesson.string()}});
    EXPECT_THAT(statusOf(backOnTheChart.finalTextSnapshot()),
                ::testing::HasSubstr("b is now 5 pF"));
}

// Saving has to make the same checks as running: no file is written, the message and the single
// tone are the same, and the selection moves to the offending field.
TEST(WorkbenchE2e, SavingRefusesAFormWithAProblemAsRunningDoes) {
    // Part a a capacitor of -5 pF, as above; F3 in place of F2.
    const TutorRun run =
        runTutor({.keys = "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Right}{Tab}{Tab}-5{F3}",
                  .arguments = {"--explore"}});
    ASSERT_EQ(run.exitCode, 124) << run.err;
    EXPECT_FALSE(run.workFile("workbench-001.toml"));
    const std::vector<std::string> screen = run.finalTextSnapshot();
    ASSERT_GE(screen.size(), 24U);
    EXPECT_THAT(statusOf(screen), ::testing::HasSubstr("-5"));
    EXPECT_THAT(screen[21], ::testing::HasSubstr("The part's value"));  // its field selected
    EXPECT_EQ(errorTones(run.trace), 1U);
}

// The field takes 255 characters, as most file systems do: the page of the run and of
// the saved file names it by its end.
TEST(WorkbenchE2e, AMeasuredLoadOfTheLongestNameRunsAndSaves) {
    const TutorRun folder = runTutor({.keys = "{Esc}", .arguments = {"--explore"}});
    // 251 letters and the four characters of the ending make exactly 255.
    const std::string name = std::string(251, 'd') + ".s1p";
    fs::copy_file(fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole.s1p", folder.workDir / name);
    const TutorRun run =
        runTutor({.keys = "{Tab}{Tab}" + name + "{Enter}{Down}145{Enter}{F2} {Enter}{F3}",
                  .arguments = {"--explore"},
                  .sameFolderAs = &folder});
    ASSERT_EQ(run.exitCode, 124) << run.err;
    // One more than the two screens named here, for the mode set that is there even in a run that
    // never leaves the form.
    EXPECT_EQ(run.recordsOf("graphmode").size(), 3U) << "the schematic and the chart";
    EXPECT_THAT(statusOf(run.finalTextSnapshot()),
                ::testing::HasSubstr("Saved as workbench-001.toml"));
    const std::optional<std::string> saved = run.workFile("workbench-001.toml");
    ASSERT_TRUE(saved);
    EXPECT_THAT(*saved, ::testing::HasSubstr("touchstone = \"" + name + "\""));
    // The page shortens the name to its last 37 characters behind three dots, 40 in all: 3 dots,
    // 33 letters and the ending. The touchstone entry checked above must keep the full name, or
    // the file could not be read back.
    EXPECT_THAT(*saved, ::testing::HasSubstr("The load measured in ..." + std::string(33, 'd') +
                                             ".s1p is"));
    const TutorRun checked = runTutor({.videoConfig = std::nullopt,
                                       .arguments = {"--check-lessons", "workbench-001.toml"},
                                       .headless = false,
                                       .withOut = false,
                                       .sameFolderAs = &run});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
}

// The key is a number where the other lessons here have a string. Both runs get the same path, so
// their messages can be compared whole, and the workbench must report the problem in the same
// words as the lesson check.
TEST(WorkbenchE2e, AFileWithProblemsIsRefusedAsLessonsRefuseIt) {
    TempFolder files;
    const fs::path broken = writeFile(files, "broken.toml", "[[section]]\nkey = 7\n");
    const TutorRun explored =
        runTutor({.keys = "{Esc}", .arguments = {"--explore", broken.string()}});
    const TutorRun checked = runTutor({.videoConfig = std::nullopt,
                                       .arguments = {"--check-lessons", broken.string()},
                                       .headless = false,
                                       .withOut = false});
    EXPECT_EQ(explored.exitCode, 2);
    EXPECT_EQ(explored.err, checked.err);
}

}  // namespace
}  // namespace smith::e2e
