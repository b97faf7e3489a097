// What a teacher does with a class's results through the built smith-tutor: the runs of
// students into one folder, then --gradebook of their files, to a CSV file or standard
// output; lines it cannot take named with their file and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;

const fs::path kExercises = fs::path(SMITH_SOURCE_DIR) / "examples/single-stub-exercise.toml";

// Start-up, the section, Example 301's page and its schematic; its chart then goes live.
const std::string kToTheFirstExercise = "  S  ";
// Tuned to the goal of 301 and checked twice (the first short of it).
const std::string kMeetTheGoal = "{Right}{Down}{PgUp}{PgUp}{PgUp}{Right}{Enter}{Right}{Enter}";

// One student's run into the class's folder `class/` of `folder`'s run (or a fresh one).
TutorRun studentRun(const std::string& student, const std::string& keys,
                    const TutorRun* folder = nullptr, const fs::path& lesson = kExercises) {
    return runTutor({.keys = keys,
                     .arguments = {"--adapter", "vga", "--lessons", lesson.string(), "--report",
                                   "class/", "--student", student},
                     .sameFolderAs = folder});
}

std::vector<std::string> csvRecords(const std::string& csv) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end = csv.find("\r\n"); end != std::string::npos;
         start = end + 2, end = csv.find("\r\n", start)) {
        records.push_back(csv.substr(start, end - start));
    }
    return records;
}

std::vector<std::string> reportFilesOf(const TutorRun& run) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.workDir / "class")) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TutorRun gradebook(const TutorRun& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--gradebook");
    return runTutor({.videoConfig = std::nullopt,
                     .arguments = arguments,
                     .headless = false,
                     .withOut = false,
                     .sameFolderAs = &folder});
}

TEST(ClassE2e, TheGradebookOfAClassFolderHoldsEachStudentsBestAndTheExercises) {
    // Ada meets 301 in her second run; Bea gives up 301, then 302 after its page.
    const TutorRun ada = studentRun("Ada", kToTheFirstExercise + "G{Esc}");
    ASSERT_EQ(ada.exitCode, 0) << ada.err;
    ASSERT_EQ(studentRun("Ada", kToTheFirstExercise + kMeetTheGoal + "{Esc}", &ada).exitCode, 0);
    ASSERT_EQ(studentRun("Bea", kToTheFirstExercise + "G   G{Esc}", &ada).exitCode, 0);

    std::vector<std::string> arguments = reportFilesOf(ada);
    ASSERT_EQ(arguments.size(), 3u);
    arguments.insert(arguments.end(), {"--out", "grades.csv"});
    const TutorRun graded = gradebook(ada, arguments);
    EXPECT_EQ(graded.exitCode, 0) << graded.err;
    EXPECT_THAT(graded.out, IsEmpty());
    EXPECT_THAT(graded.err, IsEmpty());
    const std::optional<std::string> csv = graded.workFile("grades.csv");
    ASSERT_TRUE(csv.has_value());
    EXPECT_THAT(csvRecords(*csv),
                ElementsAre("student,301 met,301 gave up,301 checks,301 seconds,302 met,"
                            "302 gave up,302 checks,302 seconds,exercises met,exercises",
                            "Ada,yes,no,2,0,,,,,1,2",  //
                            "Bea,no,yes,0,0,no,yes,0,0,0,2",
                            ",,,,,,,,,,",  //
                            "exercise,students,met %,median checks,median seconds,,,,,,",
                            "301,2,50,1,0,,,,,,",  //
                            "302,1,0,0,0,,,,,,"));

    // The CSV is only ever created new; without --out it goes to standard output.
    const TutorRun again = gradebook(ada, arguments);
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_THAT(again.err, HasSubstr("grades.csv exists already; it is not overwritten"));
    arguments.resize(arguments.size() - 2);
    const TutorRun toStandardOutput = gradebook(ada, arguments);
    EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err;
    EXPECT_EQ(toStandardOutput.out, *csv);
}

// A line of another version of the lesson, a line cut short, a file that is none: each
// named, none stopping the others, and the gradebook holds what could be taken.
TEST(ClassE2e, LinesOfAnotherLessonAndMalformedLinesAreNamedAndTheRestGraded) {
    const TutorRun ada = studentRun("Ada", kToTheFirstExercise + "G{Esc}");
    ASSERT_EQ(ada.exitCode, 0) << ada.err;
    // The same lesson with one word more in a comment: another file to the gradebook.
    const fs::path edited = ada.workDir / "edited.toml";
    std::ofstream(edited) << readWholeFile(kExercises) << "# edited\n";
    ASSERT_EQ(studentRun("Bea", kToTheFirstExercise + "G{Esc}", &ada, edited).exitCode, 0);
    std::vector<std::string> files = reportFilesOf(ada);
    ASSERT_EQ(files.size(), 2u);
    std::ofstream(ada.workDir / "cut.jsonl") << readWholeFile(files[0]).substr(0, 40) << "\n";
    files.insert(files.end(), {"cut.jsonl", "class"});

    const TutorRun graded = gradebook(ada, files);
    EXPECT_EQ(graded.exitCode, 2);
    EXPECT_THAT(graded.err, HasSubstr(files[1] + ":1: a line of another lesson file: edited.toml"));
    EXPECT_THAT(graded.err, HasSubstr("cut.jsonl:1: not a report line: column 41: "));
    EXPECT_THAT(graded.err, HasSubstr("class: is not a report file"));
    EXPECT_THAT(graded.err, HasSubstr("2 lines and unreadable files refused; the gradebook holds "
                                      "the other 1 line"));
    EXPECT_THAT(graded.out, HasSubstr("\r\nAda,no,yes,0,0,,,,,0,2\r\n"));
    EXPECT_THAT(graded.out, Not(HasSubstr("Bea")));
}

TEST(ClassE2e, AGradebookOfNothingGradableWritesNone) {
    const TutorRun folder =
        runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    std::ofstream(folder.workDir / "empty.jsonl");
    const TutorRun graded = gradebook(folder, {"empty.jsonl", "missing.jsonl", "--out", "g.csv"});
    EXPECT_EQ(graded.exitCode, 2);
    EXPECT_THAT(graded.err, HasSubstr("missing.jsonl: cannot be read: "));
    EXPECT_THAT(graded.err, HasSubstr("no report line to grade: no gradebook written"));
    EXPECT_FALSE(graded.workFile("g.csv").has_value());
}

}  // namespace
}  // namespace smith::e2e
