// What a teacher does with a class's results through the built smith-tutor: the runs of
// students into one folder, then --gradebook of their files, to a CSV file or standard
// output; lines it cannot take named with their file and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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

// --- The package for a learning platform -------------------------------------------

const fs::path kDipoleMatch = fs::path(SMITH_SOURCE_DIR) / "examples/dipole-match.toml";

// A stand-in for the browser build's site: the page, the program, a file in a folder, and
// the site's own lesson files, which the package leaves out.
fs::path fakeSite(const TutorRun& folder) {
    const fs::path site = folder.workDir / "site";
    fs::create_directories(site / "sub");
    fs::create_directories(site / "examples");
    std::ofstream(site / "index.html") << "<!DOCTYPE html><title>page</title>\n";
    std::ofstream(site / "smith-tutor.wasm", std::ios::binary) << std::string(5000, '\0') << "wasm";
    std::ofstream(site / "sub/a.js") << "export const a = 1;\n";
    std::ofstream(site / "examples/quarter-wave.toml") << "title = \"x\"\n";
    return site;
}

TutorRun packageOf(const TutorRun& folder, const std::string& zip, const fs::path& lessons,
                   const std::string& site = "site") {
    return runTutor(
        {.videoConfig = std::nullopt,
         .arguments = {"--export-scorm", zip, "--lessons", lessons.string(), "--site", site},
         .headless = false,
         .withOut = false,
         .sameFolderAs = &folder});
}

// A tool of the system, in the folder of an earlier run.
TutorRun tool(const TutorRun& folder, const std::string& program,
              std::vector<std::string> arguments) {
    return runProgram(program, arguments, {.videoConfig = std::nullopt, .sameFolderAs = &folder});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines = splitLines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(ScormPackage, HoldsTheSiteTheLessonAndItsMeasuredLoadAllListedInItsManifest) {
    if (!fs::exists("/usr/bin/unzip") || !fs::exists("/usr/bin/xmllint")) {
        GTEST_SKIP() << "unzip or xmllint is not installed (make deps installs them)";
    }
    const TutorRun folder =
        runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    const fs::path site = fakeSite(folder);
    const TutorRun packaged = packageOf(folder, "lesson.zip", kDipoleMatch);
    ASSERT_EQ(packaged.exitCode, 0) << packaged.err;
    EXPECT_EQ(packaged.out,
              "wrote the SCORM 1.2 package of dipole-match.toml (6 files): lesson.zip\n");

    // Sound to unzip's own check of every entry.
    const TutorRun tested = tool(folder, "/usr/bin/unzip", {"-t", "lesson.zip"});
    EXPECT_EQ(tested.exitCode, 0) << tested.out;
    const std::vector<std::string> entries =
        linesOf(tool(folder, "/usr/bin/unzip", {"-Z1", "lesson.zip"}).out);
    EXPECT_EQ(entries,
              (std::vector<std::string>{"imsmanifest.xml", "index.html", "lesson/dipole-match.toml",
                                        "lesson/dipole.s1p", "smith-tutor.wasm", "sub/a.js"}));
    const std::pair<const char*, fs::path> sources[] = {
        {"index.html", site / "index.html"},
        {"smith-tutor.wasm", site / "smith-tutor.wasm"},
        {"sub/a.js", site / "sub/a.js"},
        {"lesson/dipole-match.toml", kDipoleMatch},
        {"lesson/dipole.s1p", kDipoleMatch.parent_path() / "dipole.s1p"},
    };
    for (const auto& [entry, source] : sources) {
        EXPECT_TRUE(tool(folder, "/usr/bin/unzip", {"-p", "lesson.zip", entry}).out ==
                    readWholeFile(source))
            << entry;
    }

    // The manifest: well-formed, one organization of one item, one resource of a SCO that
    // launches the page with the lesson, and every other file of the package listed.
    const std::string manifest =
        tool(folder, "/usr/bin/unzip", {"-p", "lesson.zip", "imsmanifest.xml"}).out;
    std::ofstream(folder.workDir / "imsmanifest.xml") << manifest;
    EXPECT_EQ(tool(folder, "/usr/bin/xmllint", {"--noout", "imsmanifest.xml"}).exitCode, 0);
    const auto xpath = [&](const std::string& expression) {
        std::string value =
            tool(folder, "/usr/bin/xmllint", {"--xpath", expression, "imsmanifest.xml"}).out;
        return value.ends_with('\n') ? value.substr(0, value.size() - 1) : value;
    };
    EXPECT_EQ(xpath("string(/*[local-name()='manifest']/*[local-name()='metadata']/*[local-name()="
                    "'schemaversion'])"),
              "1.2");
    EXPECT_EQ(xpath("count(//*[local-name()='organization'])"), "1");
    EXPECT_EQ(xpath("count(//*[local-name()='item'])"), "1");
    EXPECT_EQ(xpath("string(//*[local-name()='item']/*[local-name()='title'])"),
              "RF Circuits: matching a measured antenna");
    EXPECT_EQ(xpath("count(//*[local-name()='resource'])"), "1");
    EXPECT_EQ(xpath("string(//*[local-name()='resource']/@*[local-name()='scormtype'])"), "sco");
    EXPECT_EQ(xpath("string(//*[local-name()='resource']/@href)"),
              "index.html?lessons=lesson/dipole-match.toml");
    EXPECT_EQ(xpath("string(//*[local-name()='item']/@identifierref)"),
              xpath("string(//*[local-name()='resource']/@identifier)"));
    std::vector<std::string> listed;
    const std::string hrefs = xpath("//*[local-name()='file']/@href");
    const std::regex href(R"re(href="([^"]*)")re");
    for (std::sregex_iterator it(hrefs.begin(), hrefs.end(), href), end; it != end; ++it) {
        listed.push_back((*it)[1]);
    }
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> files = entries;
    files.erase(files.begin());  // the manifest itself
    EXPECT_EQ(listed, files);

    // The same files give the same bytes; an existing file is never written over.
    ASSERT_EQ(packageOf(folder, "again.zip", kDipoleMatch).exitCode, 0);
    EXPECT_TRUE(readWholeFile(folder.workDir / "again.zip") ==
                readWholeFile(folder.workDir / "lesson.zip"));
    const TutorRun overwrite = packageOf(folder, "lesson.zip", kExercises);
    EXPECT_EQ(overwrite.exitCode, 2);
    EXPECT_THAT(overwrite.err, HasSubstr("lesson.zip exists already; it is not overwritten"));
}

TEST(ScormPackage, IsRefusedWithoutASoundLessonOrASite) {
    const TutorRun folder =
        runTutor({.arguments = {"--version"}, .headless = false, .withOut = false});
    fakeSite(folder);
    const TutorRun noSite = packageOf(folder, "a.zip", kExercises, "elsewhere");
    EXPECT_EQ(noSite.exitCode, 2);
    EXPECT_THAT(noSite.err, HasSubstr("elsewhere is not the browser build's site"));
    std::ofstream(folder.workDir / "bad.toml") << "[[section]]\nkey = 1\n";
    const TutorRun badLesson = packageOf(folder, "b.zip", folder.workDir / "bad.toml");
    EXPECT_EQ(badLesson.exitCode, 2);
    EXPECT_THAT(badLesson.err, HasSubstr("bad.toml:2:7: "));
    const TutorRun noLesson = runTutor({.arguments = {"--export-scorm", "c.zip"},
                                        .headless = false,
                                        .withOut = false,
                                        .sameFolderAs = &folder});
    EXPECT_EQ(noLesson.exitCode, 2);
    EXPECT_THAT(noLesson.err, HasSubstr("--export-scorm requires --lessons"));
    for (const char* zip : {"a.zip", "b.zip", "c.zip"}) {
        EXPECT_FALSE(folder.workFile(zip).has_value()) << zip;
    }
}

}  // namespace
}  // namespace smith::e2e
