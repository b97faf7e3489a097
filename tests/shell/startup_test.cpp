// The start-up sequence from process start to the menu, its pages and its stops.
#include "shell/startup.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/product.h"
#include "scripted_host.h"
#include "shell/startup_pages.h"
#include "shell_fixture.h"

namespace smith {
namespace {

using testing::RecordedEvent;
using testing::ShellTest;

constexpr std::string_view kCreditPrompt = "....press any key to continue.......";
constexpr std::string_view kIntroductionTitle = "  Introduction --- Smith Chart Tutorial.";

// One recorded event as a short token, so a whole sequence reads as a list.
std::string tokenOf(const RecordedEvent& e) {
    // The kinds of event named here keep their values, so a blank line becomes "line " with its
    // trailing space and a key shows its code. Every other kind becomes "graphics", so a stray
    // drawing call still takes a place in the list and breaks a comparison.
    switch (e.op) {
        case TraceOp::textMode:
            return "textmode " + std::to_string(e.value);
        case TraceOp::graphMode:
            return "graphmode " + e.text + " " + std::to_string(e.value) + " " +
                   std::to_string(e.x2) + "x" + std::to_string(e.y2);
        case TraceOp::clearScreen:
            return "clear";
        case TraceOp::writeLine:
            return "line " + e.text;
        case TraceOp::color:
            return "color " + std::to_string(e.value);
        case TraceOp::key:
            return "key " + std::to_string(e.value);
        case TraceOp::sound:
            return "sound " + std::to_string(e.value);
        case TraceOp::delay:
            return "delay " + std::to_string(e.value);
        default:
            return "graphics";
    }
}

// Gives one token for each event in the same order, so a position in the result is also a position
// in the log.
std::vector<std::string> tokensOf(const std::vector<RecordedEvent>& events) {
    std::vector<std::string> tokens;
    for (const RecordedEvent& e : events) {
        tokens.push_back(tokenOf(e));
    }
    return tokens;
}

void append(std::vector<std::string>& to, std::initializer_list<std::string> tokens) {
    to.insert(to.end(), tokens);
}

class StartupTest : public ShellTest {
  protected:
    // Starts the tutorial with keys for the credit screen and the introduction, then
    // Escape at the menu.
    int startAndLeaveAtMenu() {
        // The two keys differ so that the log can tell the screens apart: c is recorded as key 99
        // at the credit screen and i as key 105 at the introduction.
        host_.typeText("ci");
        host_.typeCodes({kKeyEscape});
        return testing::runUntilExit(runTutorial);
    }
};

// A host that keeps what it is told of the program's end.
class EndWatchingHost : public testing::ScriptedHost {
  public:
    void programFailed(std::string_view message) override { failure = message; }
    void programEnded(int exitCode) override { endedWith = exitCode; }

    std::string failure;
    std::optional<int> endedWith;
};

// An error nothing handled ends the program through its host (which restores the
// terminal and, in a page, says it in the end notice) and goes on to main, which says
// its message; an Escape's end is no failure.
TEST(ProgramEnd, AnErrorThatEscapesEndsTheProgramThroughItsHost) {
    EndWatchingHost failing;
    EXPECT_THROW(runProgramOnHost(failing, [] { throw std::length_error("basic_string"); }),
                 std::length_error);
    EXPECT_EQ(failing.failure, "basic_string");
    EXPECT_EQ(failing.endedWith, kProgramFailedExitCode);

    EndWatchingHost escaped;
    EXPECT_EQ(runProgramOnHost(escaped, [] { endProgram(0); }), 0);
    EXPECT_EQ(escaped.failure, "");
    EXPECT_EQ(escaped.endedWith, 0);
}

// Compares the log from its first event up to the introduction's title, then looks separately at
// what follows the introduction's key. The text between the two is left to IntroductionLayout.
TEST_F(StartupTest, RunsItsStepsInOrder) {
    writeFile("vq.cfg", "V");
    ASSERT_EQ(startAndLeaveAtMenu(), 0);

    const std::vector<std::string> tokens = tokensOf(host_.events());
    std::vector<std::string> expected;
    append(expected, {"textmode 3", "clear", "clear"});  // console; before and after vq.cfg
    // The graphics mode is entered and left again before the credit screen, which is a text page.
    append(expected, {"graphmode EGA/VGA 0 640x200", "textmode 3"});
    append(expected, {"clear", "line ", "line ", "line "});
    // The start position is computed once, before expected grows: 3 + 2 + 4 = 9 tokens are already
    // listed, so copying begins at token 9. It stops at the blank line after the credit text,
    // which the next append expects.
    for (auto at = tokens.begin() + static_cast<std::ptrdiff_t>(expected.size());
         at != tokens.end() && at->starts_with("line ") && *at != "line "; ++at) {
        expected.push_back(*at);  // the credit lines, checked in CreditScreen
    }
    append(expected, {"line ", "line " + std::string(kCreditPrompt), "key 99"});
    append(expected, {"textmode 2", "clear"});
    append(expected, {"sound 0", "sound 150", "delay 30", "sound 0", "delay 50"});
    append(expected, {"clear", "color 14", "line " + std::string(kIntroductionTitle)});
    // Must hold before the comparison below, which takes the first expected.size() tokens and
    // would otherwise run past the end of a short log.
    ASSERT_GE(tokens.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(
                  tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);

    // After the introduction's key: a cleared screen, then the menu.
    const auto introductionKey = std::find(tokens.begin(), tokens.end(), "key 105");
    ASSERT_NE(introductionKey, tokens.end());
    // The second clear is the menu page's own first step, followed by its colour and title.
    const std::vector<std::string> menuStart = {"clear", "clear", "color 14",
                                                "line " + std::string(testing::kMenuTitle)};
    EXPECT_TRUE(std::equal(menuStart.begin(), menuStart.end(), introductionKey + 1));
}

// What the records hold at each key: the grid and the speed of light arrive between the
// credit screen's key and the introduction's; the menu starts with a 2 ms step delay.
TEST_F(StartupTest, RecordsAtEachKey) {
    writeFile("vq.cfg", "H");
    useAdapter(Adapter::hercules);
    chartGrid = ChartGrid{};
    // Holds copies of the values, because the global records go on changing after each key.
    struct Seen {
        std::int16_t dotCount;
        double speedOfLight;
        std::uint16_t stepDelayMs;
        std::int16_t markerColor;
        double verticalScale;
    };
    std::vector<Seen> seen;
    // Set after useAdapter, which assigns a new host to host_ and would discard a hook installed
    // earlier.
    host_.onKey = [&](int) {
        seen.push_back({chartGrid.dotCount, circuit.speedOfLight, displayOptions.stepDelayMs,
                        displayOptions.markerColor, displayOptions.verticalScale});
    };
    ASSERT_EQ(startAndLeaveAtMenu(), 0);
    // One entry for each typed key: credit screen, introduction, menu. The indexing below relies
    // on this count.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].dotCount, 0) << "grid built before the credit screen's key";
    EXPECT_EQ(seen[0].speedOfLight, 0);
    EXPECT_EQ(seen[1].dotCount, kChartGridDots);
    EXPECT_EQ(seen[1].speedOfLight, 11810.4);
    // These values are the same at all three keys, so they are already in place when the credit
    // screen waits.
    for (const Seen& s : seen) {
        EXPECT_EQ(s.stepDelayMs, 2);
        EXPECT_EQ(s.markerColor, 12);
        EXPECT_EQ(s.verticalScale, 1.544);
    }
    // The grid was built with the Hercules factor: its rows reach below the 200-row design.
    const auto lowestRow =
        *std::max_element(chartGrid.dotY.begin() + 1, chartGrid.dotY.begin() + kChartGridDots + 1);
    // Rows grow downwards, so the largest dotY is the lowest dot. The dots occupy elements 1 to
    // kChartGridDots, which is why the search skips element 0 and ends one past the last dot.
    EXPECT_GT(lowestRow, 200);
}

// The deciding letter gives the mode that start-up enters once on the detected card; a
// mode the card lacks is not entered and start-up goes on.
TEST_F(StartupTest, EntersTheConfiguredModeOnce) {
    struct Case {
        const char* name;
        const char* letter;
        Adapter adapter;
        const char* graphMode;  // nullptr: SetGraphMode refused the mode
    };
    // E and V lead to the same driver and mode. The last row pairs a valid letter with a card that
    // lacks its mode, so no graphics mode event is expected.
    const Case cases[] = {
        {"cga", "C", Adapter::cga, "graphmode CGA 4 640x200"},
        {"ega", "E", Adapter::ega, "graphmode EGA/VGA 0 640x200"},
        {"vga", "V", Adapter::vga, "graphmode EGA/VGA 0 640x200"},
        {"hercules", "H", Adapter::hercules, "graphmode Herc 0 720x348"},
        {"cga_letter_on_vga_card", "C", Adapter::vga, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new host, or the mode events of earlier cases would be counted too.
        // The folder is kept, and writeFile replaces the previous letter.
        useAdapter(c.adapter);
        writeFile("vq.cfg", c.letter);
        ASSERT_EQ(startAndLeaveAtMenu(), 0);
        std::vector<std::string> modes;
        for (const RecordedEvent& e : host_.eventsOf(TraceOp::graphMode)) {
            modes.push_back(tokenOf(e));
        }
        // The whole list is compared, so entering the right mode twice fails as well. A null
        // graphMode stands for an empty list.
        EXPECT_EQ(modes,
                  c.graphMode ? std::vector<std::string>{c.graphMode} : std::vector<std::string>{});
        // Start-up ends in text mode 2 whether the graphics mode was entered or refused.
        EXPECT_FALSE(graphicsActive());
        EXPECT_EQ(consoleState().textMode, 2);
    }
}

TEST_F(StartupTest, NoGraphicsCardEndsAtOnceWithExitCode1) {
    // The configuration is valid, so the missing card is what ends the run. No keys are typed, and
    // a wait for one would change the exit code from 1 to 124.
    writeFile("vq.cfg", "V");
    useAdapter(Adapter::none);
    EXPECT_EQ(testing::runUntilExit(runTutorial), 1) << "no key wait (an empty script gives 124)";
    const std::vector<std::string> expected = {
        std::string("Graphics Error: ") + graphErrorMsg(kGraphicsNotDetected),
        "You probably don't have a graphics card!",
        "Program Aborted...",
    };
    // These three lines are the entire output, so the credit screen was never reached.
    EXPECT_EQ(host_.linesWritten(), expected);
    EXPECT_TRUE(host_.eventsOf(TraceOp::key).empty());
}

TEST_F(StartupTest, BadConfigurationStopsBeforeGraphics) {
    useAdapter(Adapter::none);  // would fail with exit code 1 if graphics were reached
    // The folder holds no vq.cfg at this point. The single key answers the closing prompt, after
    // which the program ends with code 0 and leaves a vq.cfg behind.
    host_.typeText("k");
    EXPECT_EQ(testing::runUntilExit(runTutorial), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(pathOf("vq.cfg")));
    EXPECT_EQ(host_.linesWritten().back(), ".......press any key..........");
}

TEST_F(StartupTest, CreditScreen) {
    host_.typeText("k");
    // A result of -1 means the function returned normally instead of ending the program.
    EXPECT_EQ(testing::runUntilExit(showCreditScreen), -1);
    const std::vector<std::string> lines = host_.linesWritten();
    ASSERT_EQ(lines.size(), 9u);
    // The joined text is empty only if all three lines are.
    EXPECT_EQ(lines[0] + lines[1] + lines[2], "");
    EXPECT_NE(lines[3].find("Smith chart form"), std::string::npos);
    EXPECT_NE(lines[3].find("by permission of"), std::string::npos);
    EXPECT_EQ(lines[4], std::string("      ") + kChartLicensorName);
    EXPECT_EQ(lines[5], std::string("      ") + kChartLicensorAddress);
    EXPECT_EQ(lines[6], std::string("     (Renewed ") + kChartFormRenewalYear + ")");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], kCreditPrompt);
    EXPECT_TRUE(host_.eventsOf(TraceOp::color).empty()) << "the normal attribute, no colour";
    EXPECT_EQ(host_.eventsOf(TraceOp::key).size(), 1u);
    EXPECT_TRUE(host_.scriptUsedUp());
}

TEST_F(StartupTest, IntroductionLayout) {
    host_.typeText("k");
    EXPECT_EQ(testing::runUntilExit(showIntroduction), -1);
    const std::vector<std::string> lines = host_.linesWritten();
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], kIntroductionTitle);
    EXPECT_EQ(lines[1], "  ======================================");
    EXPECT_EQ(lines[22], "  ......press any key to continue......");
    const std::vector<std::size_t> blankLines = {2, 6, 11, 18, 21};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const bool blank = std::find(blankLines.begin(), blankLines.end(), i) != blankLines.end();
        if (blank) {
            EXPECT_EQ(lines[i], "");
            continue;
        }
        // Checks the layout and not the wording: a line that is not blank has at most 73
        // characters and is indented by exactly two blanks. Blank lines have left the loop body by
        // now, since they would fail the indent check.
        EXPECT_LE(lines[i].size(), 73u);
        EXPECT_TRUE(lines[i].starts_with("  ") && lines[i][2] != ' ') << lines[i];
    }
    EXPECT_EQ(host_.eventsOf(TraceOp::key).size(), 1u);
}

}  // namespace
}  // namespace smith
