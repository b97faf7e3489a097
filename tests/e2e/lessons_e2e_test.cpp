// Lesson files through the built smith-tutor: the built-in tutorial written out and run
// back to the same trace on every adapter, the check and write commands, a faulty file
// stopping the run, and a lesson's menu and prose (outside ASCII too) in a headless run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// The whole "A" tour: credit, introduction, "A", a blank for each of the 75 waits of
// the six sections, then Escape at the menu.
const std::string kWholeTour = "  A" + std::string(75, ' ') + "{Esc}";

fs::path writeFile(const TempFolder& folder, const std::string& name, const std::string& text) {
    const fs::path path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TutorRun runCommand(std::vector<std::string> arguments) {
    return runTutor({.videoConfig = std::nullopt,
                     .arguments = std::move(arguments),
                     .headless = false,
                     .withOut = false});
}

TEST(LessonsE2e, TheWrittenTutorialRunsToTheSameTraceOnEveryAdapter) {
    TempFolder folder;
    const fs::path lessons = folder.path() / "tutorial.toml";
    const TutorRun written = runCommand({"--write-lessons", lessons.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;

    const struct {
        const char* adapter;
        const char* videoConfig;
    } cards[] = {{"cga", "C"}, {"ega", "E"}, {"vga", "V"}, {"hercules", "H"}, {"none", "V"}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.adapter);
        const TutorRun builtIn = runTutor({.videoConfig = card.videoConfig,
                                           .keys = kWholeTour,
                                           .arguments = {"--adapter", card.adapter}});
        const TutorRun fromFile =
            runTutor({.videoConfig = card.videoConfig,
                      .keys = kWholeTour,
                      .arguments = {"--adapter", card.adapter, "--lessons", lessons.string()}});
        EXPECT_EQ(fromFile.exitCode, builtIn.exitCode) << fromFile.err;
        EXPECT_EQ(fromFile.err, builtIn.err);
        const std::string builtInTrace = readWholeFile(builtIn.outDir / "trace.jsonl");
        ASSERT_FALSE(builtInTrace.empty());
        EXPECT_TRUE(readWholeFile(fromFile.outDir / "trace.jsonl") == builtInTrace)
            << "the traces differ";
    }
}

TEST(LessonsE2e, WriteLessonsNeverOverwritesAFile) {
    TempFolder folder;
    const fs::path existing = writeFile(folder, "mine.toml", "# my own lessons\n");
    const TutorRun run = runCommand({"--write-lessons", existing.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "smith-tutor: " + existing.string() + " exists already; it is not overwritten\n");
    EXPECT_EQ(readWholeFile(existing), "# my own lessons\n");
}

TEST(LessonsE2e, TheShippedExampleChecksOkAndIsTheReadmesExample) {
    const fs::path example = fs::path(SMITH_SOURCE_DIR) / "examples" / "quarter-wave.toml";
    const TutorRun run = runCommand({"--check-lessons", example.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith(example.string() + ": ok: 1 section, 2 examples\n"
                                                       "example 201: 1 point; ends at "));
    EXPECT_THAT(run.err, IsEmpty());

    const std::string readme = readWholeFile(fs::path(SMITH_SOURCE_DIR) / "README.md");
    std::string shownInReadme = run.out;
    shownInReadme.replace(0, example.string().size(), "examples/quarter-wave.toml");
    EXPECT_THAT(readme, HasSubstr("```\n" + shownInReadme + "```\n")) << "the README's check";
    const std::string opening = "```toml\n";
    const std::size_t start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << "no TOML block in the README";
    const std::size_t end = readme.find("```", start + opening.size());
    EXPECT_EQ(readme.substr(start + opening.size(), end - start - opening.size()),
              readWholeFile(example));
}

constexpr const char* kTwoProblems = R"([[section]]
key = "A"
title = "Faulty"

[[section.example]]
nmber = 5
sweep = { steps = 1 }
pages = ["x"]
)";

TEST(LessonsE2e, CheckLessonsListsEveryProblemAndExitsWith2) {
    TempFolder folder;
    const fs::path file = writeFile(folder, "faulty.toml", kTwoProblems);
    const TutorRun run = runCommand({"--check-lessons", file.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_EQ(run.err, file.string() +
                           ":2:7: menu letter \"A\" is taken by the menu (A runs every section, "
                           "D sets the delay)\n" +
                           file.string() +
                           ":6:1: unknown key \"nmber\" (did you mean \"number\"?)\n");
}

// The numbers of a line, in order: "example 107: 25 points; ends at 49.0484 + j2.1524
// ohms, |G| 0.0238, VSWR 1.0487" gives 107, 25, 49.0484, 2.1524 (signed), 0.0238, 1.0487.
std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> numbers;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (std::isdigit(static_cast<unsigned char>(line[at])) == 0) {
            continue;
        }
        std::size_t length = 0;
        double number = std::stod(line.substr(at), &length);
        if (at >= 3 && line.compare(at - 3, 3, "- j") == 0) {
            number = -number;
        }
        numbers.push_back(number);
        at += length;
    }
    return numbers;
}

// What --check-lessons says of each example's end must be the last point the handout
// recorded from the chart loop itself: the number of points, R, X, |Gamma| and VSWR.
TEST(LessonsE2e, TheCheckSaysWhereEachSweepEndsAsTheChartPlotsIt) {
    TempFolder folder;
    const fs::path lessons = folder.path() / "tutorial.toml";
    ASSERT_EQ(runCommand({"--write-lessons", lessons.string()}).exitCode, 0);
    const TutorRun check = runCommand({"--check-lessons", lessons.string()});
    ASSERT_EQ(check.exitCode, 0) << check.err;
    const fs::path handout = folder.path() / "handout";
    const TutorRun exported = runCommand({"--export", handout.string(), "--adapter", "vga"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    const std::vector<std::string> lines = splitLines(check.out);
    ASSERT_EQ(lines.size(), 25u) << check.out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::vector<double> said = numbersOf(lines[i]);
        ASSERT_EQ(said.size(), 6u);
        const std::string number = std::to_string(static_cast<int>(said[0]));
        const std::vector<std::string> rows =
            splitLines(readWholeFile(handout / (number + "-locus.csv")));
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(said[1], static_cast<double>(rows.size() - 1)) << "points";
        // point,part,value,frequency_mhz,r_ohm,x_ohm,g_ms,b_ms,gamma_mag,angle,rl,vswr,...
        std::vector<double> last;
        std::istringstream row(rows.back());
        for (std::string cell; std::getline(row, cell, ',');) {
            last.push_back(cell.empty() || std::isalpha(static_cast<unsigned char>(cell[0]))
                               ? 0
                               : std::stod(cell));
        }
        ASSERT_GE(last.size(), 12u);
        constexpr double kHalfReadoutDigit = 0.00005;
        EXPECT_NEAR(said[2], last[4], kHalfReadoutDigit) << "R";
        EXPECT_NEAR(said[3], last[5], kHalfReadoutDigit) << "X";
        EXPECT_NEAR(said[4], last[8], kHalfReadoutDigit) << "|Gamma|";
        EXPECT_NEAR(said[5], last[11], kHalfReadoutDigit) << "VSWR";
    }
}

// Only warnings: the file is sound, and says so after them. A control character of the
// file reaches the terminal only as an escape.
TEST(LessonsE2e, CheckLessonsWarnsExitsWith0AndQuotesNoControlCharacter) {
    TempFolder folder;
    const fs::path file = writeFile(folder, "warned.toml", R"([[section]]
key = "Q"
title = "Warned"

[[section.example]]
number = 5
frequency_step_mhz = 2.0
sweep = { steps = 1 }
pages = ["x"]
)");
    const TutorRun warned = runCommand({"--check-lessons", file.string()});
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(warned.err, file.string() +
                              ":7:22: warning: \"frequency_step_mhz\" has no effect: the sweep "
                              "does not step the frequency\n");
    EXPECT_THAT(warned.out, StartsWith(file.string() + ": ok: 1 section, 1 example\n"));

    const fs::path hostile = writeFile(folder, "hostile.toml", R"([[section]]
key = "Q"
title = "Hostile"
"\u001b]52;c;Y2xpcA==\u0007" = 1
)");
    const TutorRun refused = runCommand({"--check-lessons", hostile.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("unknown key \"\\u001b]52;c;Y2xpcA==\\u0007\""));
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos) << "an escape reached the terminal";

    // A measured load's name is the file's text too, said wherever it is said (and
    // refused: no file of a lesson needs a control character in its name).
    const fs::path measured = writeFile(folder, "measured.toml", R"([[section]]
key = "Q"
title = "Measured"

[[section.example]]
number = 6
load = { touchstone = "\u001b]0;owned\u0007.s1p" }
frequency_mhz = 145.0
pages = ["x"]
)");
    const TutorRun unread = runCommand({"--check-lessons", measured.string()});
    EXPECT_EQ(unread.exitCode, 2);
    EXPECT_THAT(unread.err, HasSubstr("without control characters, not "
                                      "\"\\u001b]0;owned\\u0007.s1p\""));
    EXPECT_EQ(unread.err.find('\x1b'), std::string::npos) << "an escape reached the terminal";
}

TEST(LessonsE2e, AFaultyLessonFileStopsTheRunBeforeItShowsAnything) {
    TempFolder folder;
    const fs::path file = writeFile(folder, "faulty.toml", kTwoProblems);
    const TutorRun run = runTutor({.keys = "  {Esc}", .arguments = {"--lessons", file.string()}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(file.string() + ":6:1: unknown key \"nmber\""));
    EXPECT_THAT(run.trace, IsEmpty()) << "the tutorial started";
}

// A pipe by the lesson file's name would keep an open waiting for a writer that never
// comes: every option that reads a lesson file refuses it at once.
TEST(LessonsE2e, APipeForALessonFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    const fs::path pipe = folder.path() / "pipe.toml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::string> options[] = {
        {"--check-lessons", pipe.string()},
        {"--headless", "--keys", "  {Esc}", "--lessons", pipe.string()},
        {"--headless", "--keys", "{Esc}", "--explore", pipe.string()},
    };
    for (const std::vector<std::string>& arguments : options) {
        SCOPED_TRACE(arguments.front() + " " + arguments[arguments.size() - 2]);
        const TutorRun run = runTutor({.videoConfig = "V",
                                       .arguments = arguments,
                                       .headless = false,
                                       .withOut = false,
                                       .timeLimit = std::chrono::seconds(10)});
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err,
                  pipe.string() + ": is not a plain file: a lesson file is read from a file\n");
    }
}

// Two sections; the prose and the titles hold characters beyond ASCII.
constexpr const char* kTwoSections = R"(title = "Électronique, semaine 3"

[[section]]
key = "Z"
title = "Caf\u00e9 chart"

[[section.example]]
number = 301
sweep = { steps = 1 }
pages = ["Example 301\n\nZ = 50 Ω at 25°, 3 µH, √2 ± 1 %.\n"]

[[section]]
key = "m"
title = "Second"
closing_page = "That is all."

[[section.example]]
number = 302
load = { r = 100.0 }
sweep = { steps = 1 }
pages = ["Example 302"]
)";

TEST(LessonsE2e, TheMenuOffersTheFilesSectionsAndAllRunsThemInOrder) {
    TempFolder folder;
    const fs::path file = writeFile(folder, "two.toml", kTwoSections);
    // Credit, introduction, "A", then for each example its page, schematic and chart
    // end, the closing page, and Escape at the menu shown again.
    const TutorRun run = runTutor(
        {.keys = "  A" + std::string(7, ' ') + "{Esc}", .arguments = {"--lessons", file.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.linesWritten();
    // The console holds code page 437: é is 0x82 there, É 0x90, Ω 0xEA, ° 0xF8.
    EXPECT_THAT(lines, Contains("  \x90lectronique, semaine 3"));
    EXPECT_THAT(lines, Contains("  Z         Caf\x82 chart"));
    EXPECT_THAT(lines, Contains("  M         Second"));
    EXPECT_THAT(lines, Contains("Z = 50 \xEA at 25\xF8, 3 \xE6H, \xFB\x32 \xF1 1 %."));
    std::vector<std::string> headings;
    for (const std::string& line : lines) {
        if (line.starts_with("Example 3") || line == "That is all.") {
            headings.push_back(line);
        }
    }
    EXPECT_THAT(headings, ElementsAre("Example 301", "Example 302", "That is all."));
    EXPECT_THAT(lines, Contains("  ESC       End the Tutorial Session."));

    // The trace escapes those bytes as it does every byte outside printable ASCII; the
    // text snapshot shows the characters.
    EXPECT_THAT(readWholeFile(run.outDir / "trace.jsonl"), HasSubstr("Caf\\u0082 chart"));
    const std::vector<std::string> menu = run.textSnapshot(3);
    EXPECT_THAT(menu, Contains("  Z         Caf\xC3\xA9 chart"));
    const std::vector<std::string> page = run.textSnapshot(4);
    EXPECT_THAT(page, Contains("Z = 50 \xCE\xA9 at 25\xC2\xB0, 3 \xC2\xB5H, \xE2\x88\x9A"
                               "2 \xC2\xB1 1 %."));
}

// As in the built-in menu, a cursor or function key acts as its scan code: Right (77)
// is "M", F10 (68) is "D". The keys: credit, introduction, Right, the page, schematic,
// chart end and closing page of section M, then F10, an empty delay and Escape.
TEST(LessonsE2e, ExtendedKeysActAsTheirScanCodesOnALessonsMenu) {
    TempFolder folder;
    const fs::path file = writeFile(folder, "two.toml", kTwoSections);
    const TutorRun run = runTutor(
        {.keys = "  {Right}    {F10}{Enter}{Esc}", .arguments = {"--lessons", file.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.linesWritten();
    EXPECT_THAT(lines, Not(Contains("Example 301")));
    EXPECT_THAT(lines, Contains("Example 302"));
    EXPECT_THAT(lines, Contains("That is all."));
    EXPECT_THAT(lines, Contains("Enter the desired (integer) value for the delay."));
}

TEST(LessonsE2e, TheHandoutOfALessonFileShowsItsExamplesAndTheirCharacters) {
    TempFolder folder;
    const fs::path handout = folder.path() / "handout";
    const fs::path example = fs::path(SMITH_SOURCE_DIR) / "examples" / "quarter-wave.toml";
    const TutorRun run = runCommand(
        {"--export", handout.string(), "--adapter", "vga", "--lessons", example.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(handout / "201-page-1.txt"));
    EXPECT_TRUE(fs::exists(handout / "202-chart.svg"));
    EXPECT_THAT(readWholeFile(handout / "index.html"), HasSubstr("A load of 100 \xCE\xA9 is"));
}

// --- A measured load ---------------------------------------------------------------------

// The shipped antenna file's impedance at each of its frequencies, from its own numbers:
// "# MHz S RI R 50", then a frequency and the real and imaginary parts of S11 a line.
std::map<double, std::complex<double>> dipoleImpedances() {
    std::map<double, std::complex<double>> impedances;
    std::istringstream file(readWholeFile(fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole.s1p"));
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '!' || line[0] == '#') {
            continue;
        }
        std::istringstream numbers(line);
        double frequency = 0;
        double re = 0;
        double im = 0;
        numbers >> frequency >> re >> im;
        const std::complex<double> gamma(re, im);
        impedances[frequency] = 50.0 * (1.0 + gamma) / (1.0 - gamma);
    }
    return impedances;
}

std::string shownReadout(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%10.4f", value);
    return text.data();
}

const fs::path kDipoleLesson = fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole-match.toml";
// Credit, introduction, the section's letter; each of the three examples a page, its
// schematic and its chart; the closing page; Escape at the menu.
const std::string kDipoleTour = "  H" + std::string(3 * 3 + 1, ' ') + "{Esc}";

// The antenna alone, swept over the file's own frequencies: the chart's R and X are the
// file's impedances as the screen shows them, point for point.
TEST(LessonsE2e, TheMeasuredAntennaShowsTheFilesImpedanceAtEveryStep) {
    const TutorRun run =
        runTutor({.keys = kDipoleTour,
                  .arguments = {"--adapter", "vga", "--lessons", kDipoleLesson.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> resistances;
    std::vector<std::string> reactances;
    for (const TraceRecord& text : run.recordsOf("OutText")) {
        if (text.integer("x") == 50 && text.integer("y") == 50) {
            resistances.push_back(text.text("text"));
        } else if (text.integer("x") == 50 && text.integer("y") == 60) {
            reactances.push_back(text.text("text"));
        }
    }
    constexpr std::size_t kPointsEach = 41;  // 140 to 150 MHz in 0.25-MHz steps
    ASSERT_EQ(resistances.size(), 3 * kPointsEach);
    ASSERT_EQ(reactances.size(), 3 * kPointsEach);
    const std::map<double, std::complex<double>> file = dipoleImpedances();
    for (std::size_t point = 0; point < kPointsEach; ++point) {
        const double frequency = 140 + 0.25 * static_cast<double>(point);
        SCOPED_TRACE(frequency);
        ASSERT_EQ(file.count(frequency), 1u);
        EXPECT_EQ(resistances[point], shownReadout(file.at(frequency).real()));
        EXPECT_EQ(reactances[point], shownReadout(file.at(frequency).imag()));
    }
    EXPECT_THAT(run.recordsOf("OutText"), Contains(::testing::Truly([](const TraceRecord& text) {
                    return text.text("text") == "dipole.s1p";
                })))
        << "the schematic's box names the file";
}

// The check reads the file beside the lesson; the handout's table holds the same
// impedances, its value column the frequency.
TEST(LessonsE2e, TheMeasuredAntennaChecksOkAndItsHandoutTableIsTheFiles) {
    const TutorRun check = runCommand({"--check-lessons", kDipoleLesson.string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_THAT(check.out, StartsWith(kDipoleLesson.string() + ": ok: 1 section, 3 examples\n"));

    TempFolder folder;
    const fs::path handout = folder.path() / "handout";
    const TutorRun run = runCommand(
        {"--export", handout.string(), "--adapter", "vga", "--lessons", kDipoleLesson.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> rows = splitLines(readWholeFile(handout / "301-locus.csv"));
    ASSERT_EQ(rows.size(), 42u);
    const std::map<double, std::complex<double>> file = dipoleImpedances();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        // point,part,value,frequency_mhz,r_ohm,x_ohm,...
        std::vector<std::string> cells;
        std::istringstream row(rows[i]);
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        ASSERT_GE(cells.size(), 6u);
        const double frequency = 140 + 0.25 * static_cast<double>(i - 1);
        EXPECT_EQ(std::stod(cells[2]), frequency) << "value";
        EXPECT_EQ(std::stod(cells[3]), frequency);
        EXPECT_NEAR(std::stod(cells[4]), file.at(frequency).real(), 1e-9);
        EXPECT_NEAR(std::stod(cells[5]), file.at(frequency).imag(), 1e-9);
    }
}

// A faulty measured load through the command: its own file, line and column.
TEST(LessonsE2e, CheckLessonsNamesTheMeasuredFileWhereItIsFaulty) {
    TempFolder folder;
    writeFile(folder, "ant.s1p", "# MHz S RI\n140 0.1 0.2\n141 0.2\n");
    const fs::path lesson =
        writeFile(folder, "m.toml",
                  "[[section]]\nkey = \"Q\"\ntitle = \"Measured\"\n[[section.example]]\n"
                  "number = 1\nload = { touchstone = \"ant.s1p\" }\nsweep = { steps = 1 }\n"
                  "pages = [\"x\"]\n");
    const TutorRun run = runCommand({"--check-lessons", lesson.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(
        run.err,
        (folder.path() / "ant.s1p").string() +
            ":3:8: a data line holds a frequency and two numbers; this one has a frequency and 1 "
            "number\n");
}

}  // namespace
}  // namespace smith::e2e
