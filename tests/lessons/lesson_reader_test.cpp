// Lesson files: what the reader takes from a file, every problem it must report (with
// its message and position), files that are not lesson files at all, filled pages
// against the page checker, and the built-in tutorial written and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/part_kinds.h"
#include "lessons/lesson_file.h"
#include "lessons/number_text.h"
#include "page_checker.h"
#include "temp_folder.h"
#include "tutorial/examples.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

// A small sound file; each bad file below changes one thing in it.
constexpr std::string_view kSoundLesson = R"([[section]]
key = "Q"
title = "Quarter-wave transformers"

[[section.example]]
number = 201
sweep = { part = "a", steps = 20 }
pages = ["Example 201"]

[[section.example.part]]
slot = "a"
kind = "line"
value = 0.0
step = 1.0
z0 = 70.7
)";

// The fixture's part, and a capacitor swept from 10 pF in steps of -2 pF in its place.
constexpr std::string_view kSoundPart = "kind = \"line\"\nvalue = 0.0\nstep = 1.0\nz0 = 70.7\n";
constexpr std::string_view kCapacitorPart =
    "kind = \"capacitor\"\nlink = \"shunt\"\nvalue = 10.0\nstep = -2.0\n";

// Replaces the first occurrence and leaves later ones alone. Text that is not found fails the test
// but does not stop it, and the input comes back unchanged. An empty "from" would be found at
// position 0 and insert "to" at the front, so callers with nothing to change must not call this.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    const std::size_t at = result.find(from);
    EXPECT_NE(at, std::string::npos) << "the fixture has no " << from;
    if (at != std::string::npos) {
        result.replace(at, from.size(), to);
    }
    return result;
}

std::vector<std::string> problemLines(std::string_view text) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessons(text, "f.toml", noFiles, problems);
    EXPECT_EQ(book == nullptr, anyError(problems)) << "a book exactly when there is no error";
    std::vector<std::string> lines;
    for (const LessonProblem& problem : problems) {
        lines.push_back(formatProblem("f.toml", problem));
    }
    return lines;
}

std::unique_ptr<LessonBook> readSound(std::string_view text) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessons(text, "f.toml", noFiles, problems);
    for (const LessonProblem& problem : problems) {
        ADD_FAILURE() << formatProblem("f.toml", problem);
    }
    return book;
}

// The tables below expect one problem for one change. A problem in the fixture itself would turn
// up in nearly all of their cases, so this test is the first to look at when many fail together.
TEST(LessonReader, TheSoundFixtureHasNoProblem) {
    EXPECT_TRUE(problemLines(kSoundLesson).empty());
}

// The values differ from the defaults where they can, so a key that is read but not stored shows
// up. The load is 100 - j25 and not 50, for instance, and the chart is 75 and not left out. The
// parts stand in the order "b", "a" to tell a part's place in the file from its slot.
TEST(LessonReader, TakesEveryKeyOfAnExample) {
    const std::unique_ptr<LessonBook> book = readSound(R"(title = "RF Circuits, week 3"
[[section]]
key = "q"
title = "Matching"
closing_page = "That was all."

[[section.example]]
number = 7
load = { r = 100.0, x = -25 }
frequency_mhz = 1500.0
frequency_step_mhz = 0.5
chart_z0 = 75.0
readout = "reflection"
sweep = { part = "b", steps = 30 }
switch = { at_step = 12, to_part = "frequency" }
target = { magnitude = 0.8, angle_deg = 25.0 }
show = ["vswr", "admittance"]
pages_first = true
pages = ["One", "Two\nlines\n"]

[[section.example.part]]
slot = "b"
kind = "stub"
link = "open"
value = 1.5
step = 0.1
z0 = 30.0

[[section.example.part]]
slot = "a"
kind = "capacitor"
link = "shunt"
)");
    ASSERT_NE(book, nullptr);
    const Tutorial& tutorial = book->tutorial();
    EXPECT_EQ(tutorial.title, "RF Circuits, week 3");
    ASSERT_EQ(tutorial.sections.size(), 1u);
    const TutorialSection& section = tutorial.sections[0];
    EXPECT_EQ(section.letter, 'Q') << "the menu compares capitals";
    EXPECT_EQ(section.title, "Matching");
    ASSERT_EQ(section.closingPage.size(), 1u);
    EXPECT_EQ(section.closingPage[0], "That was all.");
    ASSERT_EQ(section.examples.size(), 1u);
    const Example& example = section.examples[0];
    EXPECT_EQ(example.number, 7);
    EXPECT_EQ(example.order, StagingOrder::pagesFirst);
    ASSERT_EQ(example.pages.size(), 2u);
    EXPECT_EQ(std::vector<std::string_view>(example.pages[1].begin(), example.pages[1].end()),
              (std::vector<std::string_view>{"Two", "lines"}));
    const ExampleSetup& setup = example.setup;
    EXPECT_EQ(setup.loadR, 100);
    EXPECT_EQ(setup.loadX, -25) << "an integer where a number goes";
    EXPECT_EQ(setup.frequencyMHz, 1500);
    EXPECT_EQ(setup.frequencyStepMHz, 0.5);
    EXPECT_EQ(setup.chartZ0, 75);
    EXPECT_TRUE(setup.showReflection);
    EXPECT_FALSE(setup.showAdmittance);
    EXPECT_EQ(setup.sweepSlot, 2);
    EXPECT_EQ(setup.sweepSteps, 30);
    ASSERT_TRUE(setup.sweepSwitch.has_value());
    EXPECT_EQ(setup.sweepSwitch->atStep, 12);
    EXPECT_EQ(setup.sweepSwitch->toSlot, kFrequencySlot);
    ASSERT_TRUE(setup.target.has_value());
    EXPECT_EQ(setup.target->magnitude, 0.8);
    EXPECT_EQ(setup.target->angleDeg, 25);
    EXPECT_EQ(setup.drawings, (ChartDrawings{.admittanceGrid = true, .vswrCircle = true}));
    const PartSlot& stub = setup.parts[2];
    EXPECT_EQ(stub.kind, PartKind::stub);
    EXPECT_EQ(stub.link, kLinkOpenStub);
    EXPECT_EQ(stub.value, 1.5);
    EXPECT_EQ(stub.step, 0.1);
    EXPECT_EQ(stub.lineZ0, 30);
    const PartSlot& capacitor = setup.parts[1];
    EXPECT_EQ(capacitor.kind, PartKind::capacitor);
    EXPECT_EQ(capacitor.link, kLinkShunt);
    EXPECT_EQ(capacitor.value, 0) << "value and step default to 0";
}

TEST(LessonReader, LeavesOutWhatTheExampleDoesNotSay) {
    const std::unique_ptr<LessonBook> book = readSound(kSoundLesson);
    ASSERT_NE(book, nullptr);
    const ExampleSetup& setup = book->tutorial().sections[0].examples[0].setup;
    EXPECT_EQ(setup.loadR, 50);
    EXPECT_EQ(setup.loadX, 0);
    EXPECT_FALSE(setup.frequencyMHz || setup.frequencyStepMHz || setup.chartZ0);
    EXPECT_FALSE(setup.showAdmittance || setup.showReflection);
    EXPECT_EQ(setup.drawings, ChartDrawings{}) << "no drawings unless the example asks";
    EXPECT_FALSE(setup.sweepSwitch || setup.target);
    EXPECT_EQ(setup.parts[1].link, kLinkSeries) << "a line is recorded as series";
    EXPECT_FALSE(setup.parts.has(2)) << "no second part";
}

// One change to the fixture and the problem it must cause. The replacement may hold several lines,
// and then the keys below it move down, which the expected line number has to take into account.
struct BadFile {
    const char* name;
    // Must occur in the fixture as written, blanks and quotes included. The first occurrence is
    // the one changed; the whole fixture may stand here when a case needs more than one change.
    std::string_view from;  // in kSoundLesson
    // A string of its own and not a view, because some cases build their text at start-up by
    // joining pieces or by calling replaced().
    std::string to;
    const char* problem;  // the one line the reader reports
};

const BadFile kBadFiles[] = {
    {"TOML syntax", "number = 201", "number = = 201",
     "f.toml:6:10: Error while parsing value: could not determine value type"},
    {"misspelt key", "number = 201", "numbr = 201",
     "f.toml:6:1: unknown key \"numbr\" (did you mean \"number\"?)"},
    {"misspelt nested key", "steps = 20", "stesp = 20",
     "f.toml:7:23: unknown key \"sweep.stesp\" (did you mean \"sweep.steps\"?)"},
    {"unknown key, nothing near", "number = 201", "number = 201\ncolour = \"red\"",
     "f.toml:7:1: unknown key \"colour\""},
    {"wrong type", "steps = 20", "steps = \"20\"",
     "f.toml:7:31: \"sweep.steps\" must be an integer, not a string"},
    {"float for a counter", "number = 201", "number = 201.0",
     "f.toml:6:10: \"number\" must be an integer, not a number"},
    {"no steps", "steps = 20", "steps = 0",
     "f.toml:7:31: \"sweep.steps\" must be from 1 to 1000, not 0"},
    {"counter beyond 16 bits", "steps = 20", "steps = 70000",
     "f.toml:7:31: \"sweep.steps\" must be from 1 to 1000, not 70000"},
    {"number beyond 999", "number = 201", "number = 1000",
     "f.toml:6:10: \"number\" must be from 1 to 999, not 1000"},
    {"not finite", "number = 201", "number = 201\nfrequency_mhz = inf",
     "f.toml:7:17: \"frequency_mhz\" must be a finite number"},
    {"no frequency", "number = 201", "number = 201\nfrequency_mhz = 0",
     "f.toml:7:17: \"frequency_mhz\" must be above 0, not 0"},
    {"negative length", "value = 0.0", "value = -2.5",
     "f.toml:13:9: \"value\" must be at least 0, not -2.5"},
    {"slot twice", "z0 = 70.7\n",
     "z0 = 70.7\n[[section.example.part]]\nslot = \"a\"\nkind = \"resistor\"\nlink = \"series\"\n",
     "f.toml:17:8: slot \"a\" is used twice in this example"},
    {"slot outside a to e", "slot = \"a\"", "slot = \"f\"",
     "f.toml:11:8: \"slot\" must be one of \"a\" to \"e\", not \"f\""},
    {"sweep of an unused part", "part = \"a\"", "part = \"c\"",
     "f.toml:7:18: \"sweep.part\" names part \"c\", which this example does not have"},
    {"switch of an unused part", "steps = 20 }",
     "steps = 20 }\nswitch = { at_step = 5, to_part = \"d\" }",
     "f.toml:8:35: \"switch.to_part\" names part \"d\", which this example does not have"},
    {"switch after the sweep", "steps = 20 }",
     "steps = 20 }\nswitch = { at_step = 20, to_part = \"frequency\" }",
     "f.toml:8:22: \"switch.at_step\" must be from 2 to 19, not 20"},
    {"kind and link apart", "kind = \"line\"", "kind = \"stub\"\nlink = \"series\"",
     "f.toml:13:8: a stub is linked \"open\", \"short\", not \"series\""},
    {"a line with a link", "kind = \"line\"", "kind = \"line\"\nlink = \"shunt\"",
     "f.toml:13:8: a line takes no \"link\": it is always in cascade"},
    {"z0 on a capacitor", "kind = \"line\"", "kind = \"capacitor\"\nlink = \"series\"",
     "f.toml:16:6: \"z0\" belongs to a line or a stub, not a capacitor"},
    {"z0 on an inductor", "kind = \"line\"", "kind = \"inductor\"\nlink = \"series\"",
     "f.toml:16:6: \"z0\" belongs to a line or a stub, not an inductor"},
    {"velocity factor above 1", "z0 = 70.7", "z0 = 70.7\nvelocity_factor = 1.5",
     "f.toml:16:19: \"velocity_factor\" must be at most 1: no wave on a line moves faster than "
     "light, not 1.5"},
    {"velocity factor of 0", "z0 = 70.7", "z0 = 70.7\nvelocity_factor = 0.0",
     "f.toml:16:19: \"velocity_factor\" must be above 0, not 0"},
    {"velocity factor on a capacitor", kSoundPart,
     std::string(kCapacitorPart) + "velocity_factor = 0.66\n",
     "f.toml:16:19: \"velocity_factor\" belongs to a line or a stub, not a capacitor"},
    {"unknown kind", "kind = \"line\"", "kind = \"diode\"",
     "f.toml:12:8: \"kind\" must be one of \"capacitor\", \"inductor\", \"resistor\", "
     "\"reactance\", \"line\", \"stub\", not \"diode\""},
    {"menu letter of the menu", "key = \"Q\"", "key = \"d\"",
     "f.toml:2:7: menu letter \"D\" is taken by the menu (A runs every section, D sets the "
     "delay)"},
    {"menu letter twice", "z0 = 70.7\n",
     "z0 = 70.7\n[[section]]\nkey = \"q\"\ntitle = \"Again\"\n[[section.example]]\nnumber = "
     "202\nsweep = { steps = 1 }\npages = [\"x\"]\n",
     "f.toml:17:7: menu letter \"Q\" is used twice (first at line 2)"},
    {"example numbered twice", "z0 = 70.7\n",
     "z0 = 70.7\n[[section.example]]\nnumber = 201\nsweep = { steps = 1 }\npages = [\"x\"]\n",
     "f.toml:17:10: example 201 is numbered twice (first at line 6)"},
    {"no sweep", "sweep = { part = \"a\", steps = 20 }\n", "",
     "f.toml:5:1: an example needs \"sweep\""},
    {"no pages", "pages = [\"Example 201\"]\n", "", "f.toml:5:1: an example needs \"pages\""},
    {"show not an array", "number = 201", "number = 201\nshow = \"path\"",
     "f.toml:7:8: \"show\" must be an array of drawings, not a string"},
    {"show of a drawing there is not", "number = 201", "number = 201\nshow = [\"path\", \"smith\"]",
     "f.toml:7:17: \"show\" takes \"admittance\", \"path\" and \"vswr\", not \"smith\""},
    {"show naming a drawing twice", "number = 201", "number = 201\nshow = [\"vswr\", \"vswr\"]",
     "f.toml:7:17: \"show\" names \"vswr\" twice"},
    {"target on the rim", "number = 201",
     "number = 201\ntarget = { magnitude = 1.0, angle_deg = 0 }",
     "f.toml:7:24: \"target.magnitude\" must be below 1, inside the chart"},
    {"page line too wide", "pages = [\"Example 201\"]",
     "pages = [\"\"\"\nExample 201\n"
     "A line of prose that runs on and on and on, past the seventy-one columns.\n\"\"\"]",
     "f.toml:10:72: this page line has 73 characters; at most 71 fit"},
    {"page too long", "pages = [\"Example 201\"]",
     "pages = "
     "[\"\"\"\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n\"\""
     "\"]",
     "f.toml:8:10: this page has 22 lines; at most 21 fit above the pager's prompt"},
    {"filled word longer than a line", "pages = [\"Example 201\"]",
     "pages = [{ text = \"\"\"\nExample 201\n\nSee "
     "https://example.org/a/very/long/address/that/no/line/of/seventy-one/columns/holds\n"
     "\"\"\", fill = true }]",
     "f.toml:11:5: this word is longer than a line (81 characters; at most 71)"},
    {"filled line that cannot be filled", "pages = [\"Example 201\"]",
     "pages = [{ text = \"\"\"\nSee "
     "https://example.org/a/long/address/that/fills/most/of/a/line/of/prose\nand more.\n"
     "\"\"\", fill = true }]",
     "f.toml:9:1: this filled line cannot be widened to 71 characters with word gaps of at "
     "most three blanks"},
    {"not UTF-8", "Quarter-wave", "Quarter\xE9wave",
     "f.toml:3:17: not UTF-8 text (a lesson file is UTF-8; this looks like another encoding or "
     "a binary file)"},
    {"outside code page 437", "pages = [\"Example 201\"]",
     "pages = [\"\"\"\nExample 201\n\nA snowman \xE2\x98\x83 is not on the PC.\n\"\"\"]",
     "f.toml:11:11: \"\xE2\x98\x83\" (U+2603) is not in code page 437, the console's character "
     "set"},
    {"a tab in a page", "pages = [\"Example 201\"]", "pages = [\"Example\\t201\"]",
     "f.toml:8:18: a tab; pages are laid out with blanks"},
    {"title too wide for the menu", "title = \"Quarter-wave transformers\"",
     "title = \"Quarter-wave transformers, their history, their theory and their practice\"",
     "f.toml:3:9: \"title\" must hold 1 to 67 characters to fit its menu line, not 73"},
    {"no section", kSoundLesson, "title = \"Nothing\"\n",
     "f.toml:1:1: no [[section]] here: at least one is needed"},
    // Values a sweep steps to, at every plotted step and at the switch.
    {"line swept below 0", "step = 1.0", "step = -1.0",
     "f.toml:14:8: part \"a\" (line) reaches -1 inches at step 2; line values are at least 0"},
    {"line swept below 0 by steps that add up inexactly", kSoundPart,
     "kind = \"line\"\nvalue = 1.4\nstep = -0.2\nz0 = 70.7\n",
     "f.toml:14:8: part \"a\" (line) reaches -0.2 inches at step 9; line values are at least 0"},
    {"capacitor swept below 0", kSoundPart, std::string(kCapacitorPart),
     "f.toml:15:8: part \"a\" (capacitor) reaches -2 pF at step 7; capacitor values are at "
     "least 0"},
    {"frequency swept to 0", "part = \"a\", steps = 20 }",
     "part = \"frequency\", steps = 20 }\nfrequency_step_mhz = -10.0",
     "f.toml:8:22: the frequency reaches 0 MHz at step 11; frequencies are above 0"},
    {"part switched to swept below 0", kSoundLesson,
     replaced(replaced(kSoundLesson, "part = \"a\", steps = 20 }",
                       "part = \"frequency\", steps = 20 }\nswitch = { at_step = 5, to_part = "
                       "\"a\" }"),
              "step = 1.0", "step = -1.0"),
     "f.toml:15:8: part \"a\" (line) reaches -1 inches at step 6; line values are at least 0"},
    {"no steps, with a switch", "steps = 20 }",
     "steps = 0 }\nswitch = { at_step = 5, to_part = \"frequency\" }",
     "f.toml:7:31: \"sweep.steps\" must be from 1 to 1000, not 0"},
    {"switch to the part swept", "steps = 20 }",
     "steps = 20 }\nswitch = { at_step = 5, to_part = \"a\" }",
     "f.toml:8:35: \"switch.to_part\" names the part the sweep steps already; a switch goes on "
     "with another part"},
    // What has no effect is a warning; the file runs.
    {"frequency step without a frequency sweep", "number = 201",
     "number = 201\nfrequency_step_mhz = 2.0",
     "f.toml:7:22: warning: \"frequency_step_mhz\" has no effect: the sweep does not step the "
     "frequency"},
    {"frequency in Hz", "number = 201", "number = 201\nfrequency_mhz = 433000000.0",
     "f.toml:7:17: warning: frequency_mhz is in MHz: 433000000 MHz is 433 THz"},
    {"frequency in kHz", "number = 201", "number = 201\nfrequency_mhz = 145000.0",
     "f.toml:7:17: warning: frequency_mhz is in MHz: 145000 MHz is 145 GHz"},
    {"switch on a sweep of 1 step", "sweep = { part = \"a\", steps = 20 }",
     "sweep = { steps = 1 }\nswitch = { at_step = 2, to_part = \"a\" }",
     "f.toml:8:10: warning: a sweep of 1 step plots the network as set up: the switch has no "
     "effect"},
    // Syntax errors and type errors in plain words.
    {"string without its closing quote", "title = \"Quarter-wave transformers\"",
     "title = \"Quarter-wave transformers", "f.toml:3:35: this string has no closing quote"},
    {"page without its closing quotes", "pages = [\"Example 201\"]",
     "pages = [\"\"\"\nExample 201\n]", "f.toml:8:10: this string has no closing quotes"},
    {"number with a unit", kSoundPart, replaced(kCapacitorPart, "10.0", "10p"),
     "f.toml:14:11: numbers are written without units; a capacitor's value is in pF"},
    {"number with a unit after a blank", "value = 0.0", "value = 1.5 in",
     "f.toml:13:13: numbers are written without units; a line's value is in inches"},
    {"number with its unit as text", kSoundPart, replaced(kCapacitorPart, "10.0", "\"10pF\""),
     "f.toml:14:9: \"value\": numbers are written without units; a capacitor's value is in pF"},
    {"number in quotes", "number = 201", "number = 201\nfrequency_mhz = \"150\"",
     "f.toml:7:17: \"frequency_mhz\": numbers are written without quotes"},
    {"decimal comma", "value = 0.0", "value = 10,5", "f.toml:13:11: write 10.5, with a point"},
    {"decimal comma in an inline table", "number = 201", "number = 201\nload = { r = 10,5 }",
     "f.toml:7:16: write 10.5, with a point"},
    {"key given twice", "number = 201", "number = 201\nfrequency_mhz = 10.0\nfrequency_mhz = 12.0",
     "f.toml:8:17: frequency_mhz is given twice; first at line 7"},
    {"key without its unit", "number = 201", "number = 201\nfrequency = 10.0",
     "f.toml:7:1: unknown key \"frequency\" (did you mean \"frequency_mhz\"?)"},
    {"key with a unit too many", "z0 = 70.7", "z0_ohms = 70.7",
     "f.toml:15:1: unknown key \"z0_ohms\" (did you mean \"z0\"?)"},
    {"misspelt key that is required", "sweep = {", "swep = {",
     "f.toml:7:1: unknown key \"swep\" (did you mean \"sweep\"?)"},
    {"example key below a part", kSoundLesson,
     replaced(kSoundLesson, "pages = [\"Example 201\"]\n", "") + "pages = [\"Example 201\"]\n",
     "f.toml:15:1: \"pages\" stands below a [[section.example.part]] header, so it belongs to "
     "that part: write the example's keys above its first part"},
    // Text of the file quoted in a message never reaches a terminal as control characters.
    {"escape sequence in a value", "kind = \"line\"", "kind = \"\\u001b[2Jline\"",
     "f.toml:12:8: \"kind\" must be one of \"capacitor\", \"inductor\", \"resistor\", "
     "\"reactance\", \"line\", \"stub\", not \"\\u001b[2Jline\""},
    {"terminal command in a key", "number = 201", "number = 201\n\"\\u009b]52;c;\" = 1",
     "f.toml:7:1: unknown key \"\\u009b]52;c;\""},
    {"character beyond the basic plane", "pages = [\"Example 201\"]",
     "pages = [\"Example 201 \xF0\x9F\x98\x80\"]",
     "f.toml:8:23: \"\xF0\x9F\x98\x80\" (U+1F600) is not in code page 437, the console's "
     "character set"},
    {"lone carriage return in a page", "pages = [\"Example 201\"]", "pages = [\"Example\\r201\"]",
     "f.toml:8:18: control character U+000D cannot be shown"},
    {"control character of the upper half", "pages = [\"Example 201\"]",
     "pages = [\"Example\\u0085201\"]", "f.toml:8:18: control character U+0085 cannot be shown"},
};

// The expected list has exactly one entry, so a fault must not drag others along. A misspelt
// "numbr" is reported as an unknown key, and no second line may say that the example lacks its
// number. The line from 1.4 by -0.2 tests rounding: its eighth value is 0 on paper, and a tiny
// remainder below 0 there must not be reported, so the message has to name step 9 and -0.2. A
// switched sweep starts from the setup value: with the switch at step 5 the part still has its 0
// there and reaches -1 at step 6.
TEST(LessonReader, ReportsEachFaultWithItsMessageAndPosition) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // Each case starts from the untouched fixture, so the cases do not depend on their order
        // in the table.
        const std::string text = replaced(kSoundLesson, bad.from, bad.to);
        EXPECT_EQ(problemLines(text), std::vector<std::string>{bad.problem});
    }
}

TEST(LessonReader, AStubOrLineWithoutItsImpedanceIsReported) {
    const std::string text = replaced(kSoundLesson, "z0 = 70.7\n", "");
    EXPECT_EQ(problemLines(text),
              std::vector<std::string>{"f.toml:10:1: a line needs \"z0\", its impedance in ohms"});
}

// What one example's reading knows of its parts ends with it: a slot the first example
// misnames (so that which part its sweep meant is unknown) hides nothing of the next.
TEST(LessonReader, WhatOneExampleSaysOfItsPartsStaysWithIt) {
    std::string text = replaced(kSoundLesson, "slot = \"a\"", "slot = \"z\"");
    text = replaced(text, "part = \"a\", steps = 20", "part = \"b\", steps = 20");
    text +=
        "\n[[section.example]]\nnumber = 202\nsweep = { part = \"b\", steps = 3 }\n"
        "pages = [\"Example 202\"]\n";
    EXPECT_EQ(problemLines(text),
              (std::vector<std::string>{
                  "f.toml:11:8: \"slot\" must be one of \"a\" to \"e\", not \"z\"",
                  "f.toml:19:18: \"sweep.part\" names part \"b\", which this example does not "
                  "have"}));
}

TEST(LessonReader, ReportsEveryProblemInTheOrderOfTheFile) {
    std::string text = replaced(kSoundLesson, "steps = 20", "steps = 0");
    text = replaced(text, "kind = \"line\"", "kind = \"line\"\ncolor = 1");
    text = replaced(text, "key = \"Q\"", "key = \"A\"");
    const std::vector<std::string> lines = problemLines(text);
    // Stops the test when the number is wrong, because the lines below index the list without a
    // further check.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("f.toml:2:7: menu letter \"A\"")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("f.toml:7:31: \"sweep.steps\"")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("f.toml:13:1: unknown key \"color\"")) << lines[2];
}

// The values that are plotted count, and only those: the last step's increment, the
// first part's steps after a switch and a reactance below 0 are no problem.
TEST(LessonReader, ASweepWithinItsRangeAtEveryPlottedStepIsSound) {
    struct Sound {
        const char* name;
        std::string text;
    };
    // The first four cases start from the capacitor, whose value must not go below 0. With the
    // fixture's 20 steps this text is a fault in the table above.
    const std::string capacitor = replaced(kSoundLesson, kSoundPart, kCapacitorPart);
    // A sweep of N steps, for N above 1, plots steps 1 to N - 1. With 7 steps the capacitor is
    // therefore last plotted at step 6, at 0, and the -2 of step 7 does not count. With 2 steps
    // from 1 pF the 1 is plotted and the -1 is not. The switch at step 6 stops the capacitor
    // before it gets to -2. The frequency goes from 100 MHz by -5 and would need step 21 to reach
    // 0, so 20 steps keep it above.
    const Sound sound[] = {
        {"down to exactly 0 at the last point", replaced(capacitor, "steps = 20", "steps = 7")},
        {"below 0 only past the last point",
         replaced(replaced(capacitor, "steps = 20", "steps = 2"), "10.0", "1.0")},
        {"below 0 only after the switch",
         replaced(capacitor, "steps = 20 }",
                  "steps = 20 }\nswitch = { at_step = 6, to_part = \"frequency\" }")},
        {"a reactance below 0", replaced(capacitor, "kind = \"capacitor\"\nlink = \"shunt\"",
                                         "kind = \"reactance\"\nlink = \"series\"")},
        {"frequency stepped down, staying above 0",
         replaced(kSoundLesson, "part = \"a\", steps = 20 }",
                  "part = \"frequency\", steps = 20 }\nfrequency_step_mhz = -5.0")},
    };
    for (const Sound& each : sound) {
        SCOPED_TRACE(each.name);
        // The list must be empty, so a warning would fail a case too.
        EXPECT_EQ(problemLines(each.text), std::vector<std::string>{});
    }
}

// The reader must go on after the first bad character of a line. The columns count characters, not
// bytes: the snowman is at 3, and the second character at 11, although the snowman's three bytes
// in UTF-8 would put it at 13 in a count of bytes.
TEST(LessonReader, EveryCharacterOutsideTheCodePageIsReported) {
    const std::string text =
        replaced(kSoundLesson, "pages = [\"Example 201\"]",
                 "pages = [\"\"\"\nA \xE2\x98\x83 and a \xF0\x9F\x98\x80 on one line\n\"\"\"]");
    EXPECT_EQ(problemLines(text),
              (std::vector<std::string>{
                  "f.toml:9:3: \"\xE2\x98\x83\" (U+2603) is not in code page 437, the console's "
                  "character set",
                  "f.toml:9:11: \"\xF0\x9F\x98\x80\" (U+1F600) is not in code page 437, the "
                  "console's character set"}));
}

// Part "b" was written as a second "a": the slot given twice is the problem to mend, so
// it comes first although the switch that names "b" stands above it.
TEST(LessonReader, ACauseIsListedBeforeItsConsequences) {
    std::string text = replaced(kSoundLesson, "steps = 20 }",
                                "steps = 20 }\nswitch = { at_step = 5, to_part = \"b\" }");
    // The part is sound apart from its slot: a line needs its "z0", and without one a third
    // problem would join the list.
    text += "\n[[section.example.part]]\nslot = \"a\"\nkind = \"line\"\nz0 = 50.0\n";
    EXPECT_EQ(problemLines(text),
              (std::vector<std::string>{
                  "f.toml:19:8: slot \"a\" is used twice in this example",
                  "f.toml:8:35: \"switch.to_part\" names part \"b\", which this example does "
                  "not have"}));
}

TEST(LessonReader, TooManySectionsForTheMenuPage) {
    std::string text = "title = \"Many\"\n";
    int number = 300;
    // Twelve letters, one more than fit. "A" and "D" are left out because the menu uses them
    // itself, and a section with either would be reported for its letter as well.
    for (char letter : std::string_view("BCEFGHIJKLMN")) {
        // The example number goes up with each section, from 300 to 311, since a number used twice
        // would be a problem of its own. The sections are otherwise as small as the reader
        // accepts, with a sweep of 1 step and no parts.
        text += "[[section]]\nkey = \"" + std::string(1, letter) +
                "\"\ntitle = \"S\"\n[[section.example]]\nnumber = " + std::to_string(number++) +
                "\nsweep = { steps = 1 }\npages = [\"x\"]\n";
    }
    // Seven lines a section after the title's line: the twelfth starts at line 79.
    EXPECT_EQ(problemLines(text),
              std::vector<std::string>{"f.toml:79:1: too many sections for the menu page: at "
                                       "most 11 fit below the title"});
}

// --- Files that are no lesson files ------------------------------------------------------

TEST(LessonReader, LargeDeepOrBinaryFilesEndInOneClearProblem) {
    // Junk must cost neither a crash nor a flood of messages: one problem each, and no book. The
    // nested brackets are there for the stack, which a parser that recursed without a limit would
    // use up.
    testing::TempFolder folder;
    struct Junk {
        const char* name;
        std::string bytes;
        // Only the beginning is compared, because the rest of a syntax message depends on the
        // parser. The file that is too large is refused as a whole, so its message names no line.
        const char* start;  // the problem line begins with this
    };
    // The seed is fixed and the output of this generator is laid down by the C++ standard, so the
    // binary case holds the same bytes in each run and a failure can be repeated.
    std::mt19937 random(15);
    std::string binary(64 * 1024, '\0');
    for (char& byte : binary) {
        byte = static_cast<char>(random() & 0xFF);
    }
    // The million blank lines make a file of a little over 1,000,000 bytes, just below the limit
    // of 1024 KiB or 1,048,576 bytes, so it gets past the size check and reaches the page filling.
    // TOML drops the newline right after the opening quotes, which leaves 999,999 lines in the
    // message.
    const Junk junk[] = {
        {"10 MB", std::string(10 * 1024 * 1024, '#'), "junk.toml: larger than 1024 KiB"},
        {"deep nesting", "a = " + std::string(200000, '['), "junk.toml:1:"},
        {"deep tables", "a = " + std::string(100000, '{'), "junk.toml:1:"},
        {"binary junk", binary, "junk.toml:1:"},
        // Blank lines above a filled page's first paragraph are kept: each one is looked
        // at once, not once for every line before it.
        {"a filled page of a million blank lines",
         "[[section]]\nkey = \"Q\"\ntitle = \"T\"\n[[section.example]]\nnumber = 1\n"
         "sweep = { steps = 1 }\npages = [{ fill = true, text = \"\"\"" +
             std::string(1000000, '\n') + "\"\"\" }]\n",
         "junk.toml:7:32: the filled page has 999999 lines; at most 21 fit"},
    };
    for (const Junk& j : junk) {
        SCOPED_TRACE(j.name);
        const std::filesystem::path path = folder.path() / "junk.toml";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before it is read. Opening it again for the next case empties what the
        // case before left there.
        std::ofstream(path, std::ios::binary) << j.bytes;
        std::vector<LessonProblem> problems;
        EXPECT_EQ(readLessonFile(path, problems), nullptr);
        // Stops the test when the list is empty, since its first entry is read next.
        ASSERT_EQ(problems.size(), 1u);
        const std::string line = formatProblem("junk.toml", problems[0]);
        EXPECT_TRUE(line.starts_with(j.start)) << line;
    }
}

// Neither case has a place in the text to point at, so the messages carry the file's name without
// line or column. The reason given for the missing file is the system's own wording.
TEST(LessonReader, AMissingFileOrAFolderIsAProblemOfTheFile) {
    std::vector<LessonProblem> problems;
    EXPECT_EQ(readLessonFile("/nonexistent/lessons.toml", problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formatProblem("x.toml", problems[0]),
              "x.toml: cannot be read: No such file or directory");
    testing::TempFolder folder;
    // The same list is passed a second time without being cleared. That it holds one problem
    // again, and the new one, shows that a read starts its list afresh and does not add to the old
    // one.
    EXPECT_EQ(readLessonFile(folder.path(), problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formatProblem("x", problems[0]), "x: is a folder, not a lesson file");
}

// --- Page text ---------------------------------------------------------------------------

TEST(LessonReader, ProseInUtf8BecomesTheConsolesCodePage) {
    // Each sign outside ASCII takes two bytes in UTF-8 and must become one byte of code page 437:
    // the ohm sign CE A9 becomes EA, the degree sign C2 B0 becomes F8, the micro sign C2 B5
    // becomes E6 and the accented e C3 A9 becomes 82. The ASCII characters around them stay as
    // they are.
    const std::string text = replaced(kSoundLesson, "pages = [\"Example 201\"]",
                                      "pages = [\"Z = 50 \xCE\xA9 at 25\xC2\xB0, 3 \xC2\xB5H, "
                                      "caf\xC3\xA9\"]");
    const std::unique_ptr<LessonBook> book = readSound(text);
    ASSERT_NE(book, nullptr);
    const ExamplePage page = book->tutorial().sections[0].examples[0].pages[0];
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0], "Z = 50 \xEA at 25\xF8, 3 \xE6H, caf\x82");
}

TEST(FilledPages, PassThePageCheckerOfTheBuiltInPages) {
    // The source lines are wider than the 71 columns of a page, which "fill" permits because the
    // text is broken into lines anew. Each paragraph has three lines here and comes out as four.
    // Two blank lines stand between the paragraphs, to be reduced to one.
    const std::string text =
        replaced(kSoundLesson, "pages = [\"Example 201\"]", R"(pages = [{ fill = true, text = """

Example 201

A quarter-wave line transforms a load impedance ZL into Z0 squared over ZL, so a line of
70.7 ohms turns the 100-ohm load into 50 ohms. The length is swept from nothing to a
quarter wavelength at 100 MHz, about 29.5 inches.


Watch the point circle around the centre of the 70.7-ohm line, which is not the centre of
the 50-ohm chart: it ends on the centre at the quarter wave, where the match is perfect and
the return loss is as large as the readout can show.

""" }])");
    // The reader must find no problem either, so each line it has filled must be one it could
    // widen to the full width.
    const std::unique_ptr<LessonBook> book = readSound(text);
    ASSERT_NE(book, nullptr);
    const ExamplePage page = book->tutorial().sections[0].examples[0].pages[0];
    const page_check::PageReport report = page_check::analysePage(page, "Example 201");
    // Read from the top: a blank line, the heading, a blank line, four lines of text, a blank
    // line, four more and a blank line. The first and the last blank come from the text itself,
    // which starts and ends with one.
    EXPECT_EQ(report.layout, "B H B 4T B 4T B") << "blank runs between paragraphs become one";
    for (const std::string& fault : report.faults) {
        ADD_FAILURE() << fault;
    }
}

// --- The built-in tutorial, written and read back ----------------------------------------

void expectSamePage(ExamplePage read, ExamplePage written) {
    EXPECT_EQ(std::vector<std::string_view>(read.begin(), read.end()),
              std::vector<std::string_view>(written.begin(), written.end()));
}

// The writer puts down every field of every example, so what is read back, written
// again, must be the same text; a field read wrong or dropped shows in the difference.
TEST(LessonRoundTrip, TheBuiltInTutorialReadsBackFieldForField) {
    // Texts are compared, not structures, so the test needs no list of fields. A new field has to
    // be added to the writer as well as the reader: if the writer left it out, both texts would
    // lack it and still agree.
    const std::string written = lessonFileText(builtInTutorial());
    const std::unique_ptr<LessonBook> book = readSound(written);
    ASSERT_NE(book, nullptr);
    // Guards the comparison below against a tutorial that comes out short on both sides, which
    // would also give equal texts.
    EXPECT_EQ(book->exampleCount(), 24u);
    EXPECT_EQ(lessonFileText(book->tutorial()), written);
}

// Each set of drawings an example may show is written as "show" and read back.
TEST(LessonRoundTrip, TheDrawingsAnExampleShows) {
    static constexpr std::string_view kPage[] = {"Example 5"};
    const ExamplePage kPages[] = {kPage};
    for (int set = 1; set < 8; ++set) {
        const ChartDrawings drawings{
            .admittanceGrid = (set & 1) != 0, .path = (set & 2) != 0, .vswrCircle = (set & 4) != 0};
        SCOPED_TRACE(set);
        const Example examples[] = {
            {.number = 5, .setup = {.sweepSteps = 1, .drawings = drawings}, .pages = kPages}};
        const TutorialSection sections[] = {
            {.letter = 'Z', .title = "Drawn", .examples = examples}};
        const std::string text = lessonFileText({.title = {}, .sections = sections});
        EXPECT_NE(text.find("show = ["), std::string::npos) << text;
        const std::unique_ptr<LessonBook> book = readSound(text);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->tutorial().sections[0].examples[0].setup.drawings, drawings);
        EXPECT_EQ(lessonFileText(book->tutorial()), text);
    }
}

TEST(LessonRoundTrip, TextOutsideAsciiIsWrittenAsUtf8AndReadBack) {
    // The two bytes above ASCII test the conversion. The quotes and the backslash test the
    // escaping, since written as they are they would end the TOML string early or start an escape.
    constexpr std::string_view kLine = "50 \xEA at 25\xF8, \"quoted\" \\ back";  // code page 437
    static constexpr std::string_view kPage[] = {kLine};
    // The tutorial is put together from the inside out, page, example, section and then the whole,
    // because each level is made from the one declared before it. The local arrays remain in scope
    // until the last comparison.
    const ExamplePage kPages[] = {kPage};
    // A sweep of 1 step is the least the reader accepts, and the example has no parts. Everything
    // not named here keeps its default, so a failure points at the text and not at the setup.
    const Example examples[] = {{.number = 5, .setup = {.sweepSteps = 1}, .pages = kPages}};
    const TutorialSection sections[] = {{.letter = 'Z', .title = "Caf\x82", .examples = examples}};
    const Tutorial tutorial{.title = "\xE6-strip", .sections = sections};
    const std::string text = lessonFileText(tutorial);
    // Looks at the written text itself. Reading back alone would not notice a writer and a reader
    // that both left the title in code page 437.
    EXPECT_NE(text.find("Caf\xC3\xA9"), std::string::npos) << text;
    const std::unique_ptr<LessonBook> book = readSound(text);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->tutorial().title, tutorial.title);
    EXPECT_EQ(book->tutorial().sections[0].title, sections[0].title);
    expectSamePage(book->tutorial().sections[0].examples[0].pages[0], kPage);
}

// A number a field takes that is none of its defaults, for a round trip to keep.
double sampleOf(const PartField& field) {
    return field.bound == ValueBound::aboveZeroAtMostOne ? 0.66 : 75;
}

// Every kind a lesson file can name, with each of its links, reads in as that kind and
// link with each of its numbers, the others left as a slot has them, and is written back
// line for line.
TEST(LessonRoundTrip, EveryPartKindWithEachOfItsLinks) {
    for (PartKind kind : kLessonPartKinds) {
        const PartKindInfo info = partKindInfo(kind);
        std::vector<std::optional<LinkName>> links(info.links.begin(), info.links.end());
        if (links.empty()) {
            links.push_back(std::nullopt);
        }
        for (const std::optional<LinkName>& link : links) {
            std::string part = "slot = \"a\"\nkind = \"" + std::string(info.lessonName) + "\"\n";
            if (link) {
                part += "link = \"" + std::string(link->name) + "\"\n";
            }
            part += "value = 2.5\nstep = 0.5\n";
            for (const PartField& field : info.fields.subspan(1)) {
                part += std::string(field.key) + " = " + lessonNumberText(sampleOf(field)) + "\n";
            }
            const std::string what =
                std::string(info.lessonName) + (link ? " " + std::string(link->name) : "");
            const std::unique_ptr<LessonBook> book = readSound(replaced(
                kSoundLesson, "slot = \"a\"\nkind = \"line\"\nvalue = 0.0\nstep = 1.0\nz0 = 70.7\n",
                part));
            ASSERT_NE(book, nullptr) << what;
            const PartSlot& read = book->tutorial().sections[0].examples[0].setup.parts[1];
            EXPECT_EQ(read.kind, kind) << what;
            EXPECT_EQ(read.link, link ? link->link : kLinkUnused) << what;
            EXPECT_EQ(read.value, 2.5) << what;
            EXPECT_EQ(read.step, 0.5) << what;
            for (PartKind other : kLessonPartKinds) {
                for (const PartField& field : partKindInfo(other).fields.subspan(1)) {
                    const PartField* own = info.field(field.key);
                    EXPECT_EQ(read.*field.member,
                              own != nullptr ? sampleOf(*own) : PartSlot{}.*field.member)
                        << what << ", " << field.key;
                }
            }
            EXPECT_NE(lessonFileText(book->tutorial()).find("\n" + part), std::string::npos)
                << what << " is not written back as it was read";
        }
    }
}

// --- Measured loads ----------------------------------------------------------------------

// The files a lesson names, as its reader asks for them: each once, in the order of the
// file, none that a lesson may not name; nothing of a text that is no lesson.
TEST(LessonFiles, TheFilesALessonNamesAreTheOnesItsReaderReads) {
    std::string text = "[[section]]\nkey = \"Q\"\ntitle = \"Named\"\n";
    int number = 300;
    for (const char* name : {"ant.s1p", "data/b.s1p", "/etc/passwd", "ant.s1p", "../up.s1p"}) {
        text += "\n[[section.example]]\nnumber = " + std::to_string(++number) +
                "\nload = { touchstone = \"" + name +
                "\" }\nsweep = { steps = 1 }\npages = [\"Example\"]\n";
    }
    EXPECT_EQ(filesNamedBy(text), (std::vector<std::string>{"ant.s1p", "data/b.s1p"}));
    EXPECT_TRUE(filesNamedBy("load = { touchstone = ").empty());
}

constexpr std::string_view kMeasuredLesson = R"([[section]]
key = "Q"
title = "Measured"

[[section.example]]
number = 301
load = { touchstone = "ant.s1p" }
frequency_mhz = 140.0
frequency_step_mhz = 1.0
sweep = { part = "frequency", steps = 4 }
pages = ["Example 301"]
)";
// There is no point at 142 MHz, on purpose. The lesson's sweep of 4 steps plots 140, 141 and 142
// MHz, and the last lies between two points of the file. It is accepted, because what counts is
// the range from 140 to 143 and not a point for each step.
constexpr std::string_view kMeasuredFile = "# MHz S RI\n140 0.1 0.2\n141 0.2 0.1\n143 0.3 0\n";

// The lesson and its measured load in a folder of their own: the problems, with the
// folder written as DIR.
class MeasuredLesson : public ::testing::Test {
  protected:
    // Writes both files, reads the lesson from disk and keeps the result in "book" for the test to
    // look at; a second call replaces it. The load is written as "ant.s1p" whatever the lesson
    // says, so a lesson that names another file finds none unless the test has written it.
    std::vector<std::string> problemsOf(std::string_view lesson, std::string_view touchstone) {
        write("ant.s1p", touchstone);
        std::vector<LessonProblem> problems;
        // The load has to be on disk before this call, since reading the lesson reads the file it
        // names. The lesson must be a real file too, because the load's name is taken from the
        // lesson's own folder.
        book = readLessonFile(write("m.toml", lesson), problems);
        EXPECT_EQ(book == nullptr, anyError(problems));
        std::vector<std::string> lines;
        for (const LessonProblem& problem : problems) {
            std::string line = formatProblem("m.toml", problem);
            // Replaces the folder's path wherever it occurs in the line, so that the expected
            // texts do not depend on where the folder is. The loop ends because "DIR" does not
            // contain the path: each turn leaves one occurrence fewer.
            for (std::size_t at; (at = line.find(folder.path().string())) != std::string::npos;) {
                line.replace(at, folder.path().string().size(), "DIR");
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::filesystem::path write(const std::string& name, std::string_view text) {
        const std::filesystem::path path = folder.path() / name;
        // Makes the folders a name such as "data/ant.s1p" needs. Folders that are there already
        // are no error, so a name without a folder goes the same way.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Declared before the book and therefore destroyed after it, so the files are still there for
    // as long as the book is.
    testing::TempFolder folder;
    std::unique_ptr<LessonBook> book;
};

TEST_F(MeasuredLesson, TheExampleKeepsTheFilesDataAndWritesItsNameBack) {
    // The good data goes into "data", while the call below writes an empty "ant.s1p" beside the
    // lesson. A reader that dropped the folder from the name would open the empty file and fail.
    write("data/ant.s1p", kMeasuredFile);
    EXPECT_THAT(problemsOf(replaced(kMeasuredLesson, "\"ant.s1p\"", "\"data/ant.s1p\""), ""),
                ::testing::IsEmpty());
    ASSERT_NE(book, nullptr);
    const ExampleSetup& setup = book->tutorial().sections[0].examples[0].setup;
    ASSERT_NE(setup.measuredLoad, nullptr);
    // The name is kept as the lesson spells it, relative and with its folder. This is what lets
    // the lesson be written back unchanged, as the last check demands, and moved together with its
    // data.
    EXPECT_EQ(setup.measuredLoad->name, "data/ant.s1p");
    ASSERT_EQ(setup.measuredLoad->data.points.size(), 3u);
    EXPECT_EQ(setup.measuredLoad->data.points[2].frequencyMHz, 143);
    EXPECT_NE(lessonFileText(book->tutorial()).find("\nload = { touchstone = \"data/ant.s1p\" }\n"),
              std::string::npos);
}

struct MeasuredFault {
    const char* name;
    // Empty when the fault is in the Touchstone text alone; the lesson is then used as it stands.
    std::string_view from;  // in kMeasuredLesson
    std::string to;
    std::string_view touchstone;  // the text of ant.s1p
    // A fault inside the load's file is reported under that file's name and position. A fault in
    // how the lesson uses the file is reported at the lesson's own line.
    const char* problem;
};

const MeasuredFault kMeasuredFaults[] = {
    {"too few numbers", "", "", "# MHz S RI\n140 0.1 0.2\n141 0.2\n",
     "DIR/ant.s1p:3:8: a data line holds a frequency and two numbers; this one has a frequency "
     "and 1 number"},
    {"a frequency alone", "", "", "# MHz S RI\n140 0.1 0.2\n141\n",
     "DIR/ant.s1p:3:4: a data line holds a frequency and two numbers; this one has a frequency "
     "only"},
    {"frequency that goes back", "", "", "# MHz S RI\n140 0.1 0.2\n141 0.2 0.1\n139 0 0\n",
     "DIR/ant.s1p:4:1: frequency \"139\" does not rise above the one of line 3; frequencies must "
     "increase from line to line"},
    {"unknown option", "", "", "# MHz S RI Q\n140 0.1 0.2\n",
     "DIR/ant.s1p:1:12: unknown option \"Q\"; the option line takes Hz, kHz, MHz or GHz, S, Y or "
     "Z, MA, DB or RI, and R with the reference resistance"},
    {"a line of more ports", "", "", "# MHz S RI\n140 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n",
     "DIR/ant.s1p:2:13: a data line of a one-port file holds a frequency and two numbers; this "
     "one has a frequency and 8 numbers (is it a file of more ports?)"},
    {"a count that disagrees, at the end of the file", "", "",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n"
     "[Network Data]\n140 0 0\n[End]\n",
     "DIR/ant.s1p:7: [Number of Frequencies] says 2, but the file holds 1"},
    {"a point of no passive load, a warning", "", "",
     "# MHz S RI\n140 0.1 0.2\n141 1.2 0\n143 0 0\n",
     "DIR/ant.s1p:3:5: warning: the reflection coefficient of this point is 1.2, above 1: no "
     "passive load reflects more than it is sent; the chart shows such a load at its rim"},
    {"a file named for more ports", "\"ant.s1p\"", "\"ant.s2p\"", kMeasuredFile,
     "m.toml:7:23: DIR/ant.s2p: the name says it holds a 2-port network; a load is a one-port "
     "file (.s1p)"},
    {"a missing file", "\"ant.s1p\"", "\"antenna.s1p\"", kMeasuredFile,
     "m.toml:7:23: DIR/antenna.s1p: cannot be read: No such file or directory"},
    {"an absolute name", "\"ant.s1p\"", "\"/etc/ant.s1p\"", kMeasuredFile,
     "m.toml:7:23: \"load.touchstone\" must name a file in the lesson file's folder or a folder "
     "below it, not \"/etc/ant.s1p\""},
    {"a name out of the folder", "\"ant.s1p\"", "\"data/../../ant.s1p\"", kMeasuredFile,
     "m.toml:7:23: \"load.touchstone\" must name a file in the lesson file's folder or a folder "
     "below it, not \"data/../../ant.s1p\""},
    {"a name the system would end at its NUL", "\"ant.s1p\"", "\"ant.s1p\\u0000.txt\"",
     kMeasuredFile,
     "m.toml:7:23: \"load.touchstone\" must name a file without control characters, not "
     "\"ant.s1p\\u0000.txt\""},
    {"no name", "\"ant.s1p\"", "\"\"", kMeasuredFile,
     "m.toml:7:23: \"load.touchstone\" needs the name of a Touchstone file (.s1p)"},
    {"a resistance beside it", "\"ant.s1p\" }", "\"ant.s1p\", r = 50.0 }", kMeasuredFile,
     "m.toml:7:38: \"load.r\" has no place beside \"load.touchstone\": a measured load's "
     "impedance is the file's"},
    {"a frequency below the file's", "140.0", "139.5", kMeasuredFile,
     "m.toml:8:17: the frequency is 139.5 MHz at step 1, outside the 140 to 143 MHz that "
     "ant.s1p measures"},
    {"a sweep beyond the file's", "steps = 4", "steps = 6", kMeasuredFile,
     "m.toml:9:22: the frequency is 144 MHz at step 5, outside the 140 to 143 MHz that ant.s1p "
     "measures"},
    {"a sweep that reaches beyond the file's after a switch",
     "sweep = { part = \"frequency\", steps = 4 }\npages = [\"Example 301\"]\n",
     "sweep = { part = \"a\", steps = 8 }\nswitch = { at_step = 3, to_part = \"frequency\" }\n"
     "pages = [\"Example 301\"]\n"
     "[[section.example.part]]\nslot = \"a\"\nkind = \"resistor\"\nlink = \"series\"\n",
     kMeasuredFile,
     "m.toml:9:22: the frequency is 144 MHz at step 7, outside the 140 to 143 MHz that ant.s1p "
     "measures"},
};

// The cases share one folder, but each writes both of its files again before reading, so nothing
// of the case before is left in them.
TEST_F(MeasuredLesson, ReportsEachFaultWithItsFileAndPosition) {
    for (const MeasuredFault& fault : kMeasuredFaults) {
        SCOPED_TRACE(fault.name);
        // replaced() must not be given an empty "from": it would match at the very start and count
        // as a change.
        const std::string lesson = fault.from.empty()
                                       ? std::string(kMeasuredLesson)
                                       : replaced(kMeasuredLesson, fault.from, fault.to);
        EXPECT_EQ(problemsOf(lesson, fault.touchstone), std::vector<std::string>{fault.problem});
    }
}

// A link in the lesson's folder, to a file or to a folder, may not lead out of it: what
// lies there is neither read nor quoted. A link that stays inside is followed.
TEST_F(MeasuredLesson, ALinkOutOfTheFolderIsRefusedAndWhatItLeadsToUnread) {
    testing::TempFolder elsewhere;
    const std::string secret = "AKIAEXAMPLESECRETKEY";
    std::ofstream(elsewhere.path() / "secret", std::ios::binary) << secret << " 1 2\n";
    std::filesystem::create_directories(elsewhere.path() / "etc");
    std::ofstream(elsewhere.path() / "etc/passwd", std::ios::binary) << secret << "\n";
    std::filesystem::create_symlink(elsewhere.path() / "secret", folder.path() / "m.s1p");
    std::filesystem::create_symlink(elsewhere.path(), folder.path() / "sub");
    for (const char* name : {"m.s1p", "sub/etc/passwd"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> problems =
            problemsOf(replaced(kMeasuredLesson, "\"ant.s1p\"", "\"" + std::string(name) + "\""),
                       kMeasuredFile);
        EXPECT_EQ(problems, std::vector<std::string>{
                                "m.toml:7:23: \"load.touchstone\" must name a file in the lesson "
                                "file's folder or a folder below it; \"" +
                                std::string(name) + "\" leads out of it through a link"});
    }
    std::filesystem::create_directories(folder.path() / "data");
    std::filesystem::create_symlink("../ant.s1p", folder.path() / "data/latest.s1p");
    EXPECT_THAT(
        problemsOf(replaced(kMeasuredLesson, "\"ant.s1p\"", "\"data/latest.s1p\""), kMeasuredFile),
        ::testing::IsEmpty());
}

// Two examples of one faulty file: it is read, and reported, once.
TEST_F(MeasuredLesson, AFileNamedTwiceIsReadAndReportedOnce) {
    // Appends a copy of the example, from the blank line above its header on, to the same section.
    // Its number becomes 302, as a second 301 would be reported as numbered twice and hide what is
    // tested here.
    const std::string twice =
        std::string(kMeasuredLesson) +
        replaced(kMeasuredLesson.substr(kMeasuredLesson.find("\n[[section.example]]")),
                 "number = 301", "number = 302");
    // The option line is at fault and the file has no data lines either. The expected list still
    // has the one entry, for both examples together.
    EXPECT_EQ(problemsOf(twice, "# MHz S RI Q\n"),
              std::vector<std::string>{
                  "DIR/ant.s1p:1:12: unknown option \"Q\"; the option line takes Hz, kHz, MHz or "
                  "GHz, S, Y or Z, MA, DB or RI, and R with the reference resistance"});
}

// A load of 25 ohms at 140 MHz and 100 ohms at 150 MHz, matched by a shunt resistor at
// the frequency where the chart ends: 100 ohms at 150 MHz. The check takes the load at
// that frequency, not at the example's frequency_mhz.
constexpr std::string_view kMeasuredExercise = R"([[section]]
key = "Q"
title = "Measured"

[[section.example]]
number = 301
load = { touchstone = "ant.s1p" }
frequency_mhz = 140.0
frequency_step_mhz = 10.0
sweep = { part = "frequency", steps = 3 }
pages = ["Example 301"]

[[section.example.part]]
slot = "a"
kind = "resistor"
link = "shunt"
value = 1000.0
step = 0.0

[section.example.exercise]
tune = ["a", "frequency"]
goal = { vswr_below = 1.1 }
solution = { a = 100.0 }
)";
constexpr std::string_view kResistiveLoads = "# MHz Z RI R 50\n140 0.5 0\n150 2 0\n";  // to 50

TEST_F(MeasuredLesson, TheSolutionIsCheckedWithTheLoadAtTheFrequencyTheChartShows) {
    constexpr std::string_view kFrequencySweep =
        "frequency_mhz = 140.0\nfrequency_step_mhz = 10.0\nsweep = { part = \"frequency\"";
    constexpr std::string_view kPartSweepAt150 = "frequency_mhz = 150.0\nsweep = { part = \"a\"";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, std::string_view>> changes;
        std::vector<std::string> problems;
    } cases[] = {
        {"a frequency sweep, right", {}, {}},
        {"a frequency sweep, wrong",
         {{"a = 100.0", "a = 25.0"}},
         {"m.toml:23:12: the solution gives VSWR 2.50; the goal is below 1.1"}},
        // 25 ohms in series match the load at frequency_mhz, not where the chart ends.
        {"a frequency sweep, right at its first frequency only",
         {{"shunt", "series"}, {"a = 100.0", "a = 25.0"}},
         {"m.toml:23:12: the solution gives VSWR 2.50; the goal is below 1.1"}},
        {"a part sweep, right", {{kFrequencySweep, kPartSweepAt150}}, {}},
        {"a part sweep, wrong",
         {{kFrequencySweep, kPartSweepAt150}, {"a = 100.0", "a = 50.0"}},
         {"m.toml:22:12: the solution gives VSWR 1.50; the goal is below 1.1"}},
        {"a solution's frequency where the load was measured",
         {{"{ a = 100.0 }", "{ a = 100.0, frequency = 150.0 }"}},
         {}},
        {"a solution's frequency beyond the measurement",
         {{"{ a = 100.0 }", "{ a = 100.0, frequency = 421.0 }"}},
         {"m.toml:23:12: the solution's frequency 421 MHz is outside the 140 to 150 MHz that "
          "ant.s1p measures"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string lesson(kMeasuredExercise);
        for (const auto& [from, to] : row.changes) {
            lesson = replaced(lesson, from, std::string(to));
        }
        EXPECT_EQ(problemsOf(lesson, kResistiveLoads), row.problems);
    }
}

// --- The README --------------------------------------------------------------------------

std::string markdownQuoted(std::string_view name) {
    return "`\"" + std::string(name) + "\"`";
}

// Joins the links with commas and puts "or" before the last. A stub's two give "open" or "short",
// each quoted; three would give the first, a comma, the second, "or" and the third. A kind without
// links gets words in place of an empty cell.
std::string linksCell(const PartKindInfo& kind) {
    if (kind.links.empty()) {
        return "none: always in cascade";
    }
    std::string cell;
    for (std::size_t at = 0; at < kind.links.size(); ++at) {
        if (at > 0) {
            // True at the last link, where one more would be the size. With two links that is
            // already the second, so no comma appears.
            cell += at + 1 == kind.links.size() ? " or " : ", ";
        }
        cell += markdownQuoted(kind.links[at].name);
    }
    return cell;
}

// What a kind's number may be, as the README's table says it.
std::string boundCell(const PartField& field) {
    std::string cell;
    switch (field.bound) {
        case ValueBound::anySign:
            cell = "any sign";
            break;
        case ValueBound::atLeastZero:
            cell = "at least 0";
            break;
        case ValueBound::aboveZero:
            cell = "above 0";
            break;
        case ValueBound::aboveZeroAtMostOne:
            cell = "above 0, at most 1";
            break;
    }
    if (field.quietWhenLeftOut) {
        cell += "; " + shortestText(*field.whenLeftOut) + " when left out";
    }
    return cell;
}

// The table of part kinds, row for row as the kinds describe themselves: a column for
// each number any kind has.
TEST(LessonFormat, TheReadmeListsEveryPartKindAsTheReaderTakesIt) {
    std::vector<std::string_view> keys;
    for (PartKind kind : kLessonPartKinds) {
        for (const PartField& field : partKindInfo(kind).fields) {
            if (std::find(keys.begin(), keys.end(), field.key) == keys.end()) {
                keys.push_back(field.key);
            }
        }
    }
    std::string table = "| `kind` | unit of `value` and `step` | `link` |";
    std::string rule = "|---|---|---|";
    for (std::string_view key : keys) {
        table += " `" + std::string(key) + "` |";
        rule += "---|";
    }
    table += "\n" + rule + "\n";
    for (PartKind kind : kLessonPartKinds) {
        const PartKindInfo info = partKindInfo(kind);
        table += "| " + markdownQuoted(info.lessonName) + " | " + std::string(info.unit()) + " | " +
                 linksCell(info) + " |";
        for (std::string_view key : keys) {
            const PartField* field = info.field(key);
            table += " " + (field != nullptr ? boundCell(*field) : std::string("none")) + " |";
        }
        table += "\n";
    }
    std::ifstream readme(std::string(SMITH_SOURCE_DIR) + "/README.md");
    const std::string text{std::istreambuf_iterator<char>(readme), {}};
    EXPECT_NE(text.find(table), std::string::npos) << "the README should hold\n" << table;
}

std::string sourceFile(const std::string& name) {
    std::ifstream file(std::string(SMITH_SOURCE_DIR) + "/" + name);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The first cells of the README's table of keys ("### Keys"): every key in backquotes,
// two where a row names two ("`value`, `step`").
std::vector<std::string> readmeTableKeys() {
    const std::string readme = sourceFile("README.md");
    const std::size_t table = readme.find("\n| key | where |", readme.find("\n### Keys\n"));
    std::vector<std::string> keys;
    if (table == std::string::npos) {
        ADD_FAILURE() << "the README has no table of keys";
        return keys;
    }
    std::istringstream rows(readme.substr(table + 1));
    for (std::string row; std::getline(rows, row) && row.starts_with('|');) {
        const std::string cell = row.substr(1, row.find(" |", 1));
        for (std::size_t open = cell.find('`'); open != std::string::npos;
             open = cell.find('`', cell.find('`', open + 1) + 1)) {
            keys.push_back(cell.substr(open + 1, cell.find('`', open + 1) - open - 1));
        }
    }
    return keys;
}

// What the lesson format's manual page describes: the bold words that follow each
// ".TP" (".B key", ".BR value \", \" step"), hyphens as typed.
std::set<std::string> manualPageKeys() {
    const std::string page = std::regex_replace(
        sourceFile("packaging/man/smith-tutor-lessons.5.in"), std::regex(R"(\\-)"), "-");
    std::set<std::string> keys;
    const std::regex entry(R"(\n\.TP\n\.BR? ([^\n]*))");
    for (std::sregex_iterator match(page.begin(), page.end(), entry), end; match != end; ++match) {
        std::istringstream words((*match)[1].str());
        for (std::string word; std::getline(words, word, '"');) {
            word.erase(0, word.find_first_not_of(' '));
            word.erase(word.find_last_not_of(' ') + 1);
            if (!word.empty() && word != ",") {
                keys.insert(word);
            }
        }
    }
    return keys;
}

// man 5 smith-tutor-lessons holds every key of the README's table, as the manual page of
// the program holds every option.
TEST(LessonFormat, TheManualPageDescribesEveryKeyOfTheReadmesTable) {
    const std::vector<std::string> keys = readmeTableKeys();
    ASSERT_GT(keys.size(), 20u);
    const std::set<std::string> described = manualPageKeys();
    for (const std::string& key : keys) {
        EXPECT_TRUE(described.contains(key)) << key << " is not in smith-tutor-lessons(5)";
    }
}

}  // namespace
}  // namespace smith
