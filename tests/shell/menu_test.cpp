// The menu: its page, the dispatch of every key, the delay dialogue, the end screen,
// and the way back from a pager.
#include "shell/menu.h"

#include <string>
#include <vector>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/product.h"
#include "shell_fixture.h"
#include "started_pc.h"
#include "tutorial/examples.h"

namespace smith {
namespace {

using testing::ShellTest;
using Lines = std::vector<std::string>;

constexpr std::uint8_t kContinueKey = ' ';
constexpr std::size_t kMenuPageLines = 17;
const std::string kMenuToken = "<menu>";

const Lines kDelayDialogue = {
    "A delay is built into the program to control the rate that data",
    "is incremented on the Smith Charts. ",
    "",
    "",
    "Enter the desired (integer) value for the delay.",
};

const Lines kEndScreen = {
    "  This ends the Calvera Tutorial.  We hope that you have",
    "  found it interesting and useful.      Enter \"VQ\" from DOS ",
    "  to activate the Smith-Chart program where you can try some",
    "  of your own circuits. ",
};

// The lines with every whole menu page replaced by one token.
Lines withMenusFolded(const Lines& lines) {
    Lines folded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t last = i + kMenuPageLines - 1;
        if (lines[i] == testing::kMenuTitle && last < lines.size() &&
            lines[last] == testing::kMenuPrompt) {
            folded.push_back(kMenuToken);
            i = last;
        } else {
            folded.push_back(lines[i]);
        }
    }
    return folded;
}

Lines firstPageOf(char section) {
    for (const Example& example : findSection(section)->examples) {
        for (ExamplePage page : example.pages) {
            if (!page.empty()) {
                Lines lines(page.begin(), page.end());
                lines.emplace_back(testing::kPagerPrompt);
                return lines;
            }
        }
    }
    return {};
}

// Keys that take a section from its start to its end: a pager key for every page, one
// for the schematic page and one at the end of every sweep.
std::size_t keysToFinish(char section) {
    const TutorialSection& s = *findSection(section);
    std::size_t keys = s.closingPage.empty() ? 0u : 1u;
    for (const Example& example : s.examples) {
        for (ExamplePage page : example.pages) {
            keys += page.empty() ? 0u : 1u;
        }
        keys += 2;
    }
    return keys;
}

// Where `part` starts in `lines`, or npos.
std::size_t positionOf(const Lines& lines, const Lines& part) {
    const auto at = std::search(lines.begin(), lines.end(), part.begin(), part.end());
    return at == lines.end() ? std::string::npos : static_cast<std::size_t>(at - lines.begin());
}

Lines joined(std::initializer_list<Lines> pieces) {
    Lines all;
    for (const Lines& piece : pieces) {
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

class MenuTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        startAtMenu();
    }

    // A fresh PC as start-up leaves it at the menu.
    void startAtMenu() {
        restart();
        testing::startPcAfterStartUp(host_, testing::kVga);
    }

    void typeContinueKeys(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            host_.typeCodes({kContinueKey});
        }
    }

    int runMenuToEnd() { return testing::runUntilExit(runMenu); }
    Lines folded() const { return withMenusFolded(host_.linesWritten()); }
};

TEST_F(MenuTest, MenuPage) {
    host_.typeCodes({kKeyEscape});
    ASSERT_EQ(runMenuToEnd(), 0);
    const Lines expected = {
        std::string(testing::kMenuTitle),
        std::string("           ") + kNoticeOfRights,
        "",
        "  R         Simple Elements on the Smith Chart",
        "  L         L-Network Design Example",
        "  T         Transmission Lines on the Smith Chart",
        "  M         Z Matching with Transmission Lines.",
        "  W         Wideband Matching.",
        "  N         Low Noise GaAs FET Amplifier Input Network.",
        "  A         All of the above--the complete Tutorial.",
        "",
        "  D         Adjust Delay.",
        "",
        "  ESC       End the Tutorial Session.",
        "",
        "",
        std::string(testing::kMenuPrompt),
    };
    EXPECT_EQ(host_.linesWritten(), joined({expected, kEndScreen}));
    const auto& events = host_.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].op, TraceOp::clearScreen);
    EXPECT_EQ(events[1].op, TraceOp::color);
    EXPECT_EQ(events[1].value, 14);
    // The end screen stays, in yellow.
    EXPECT_EQ(consoleState().cells[0][2].character, 'T');
    EXPECT_EQ(consoleState().cells[0][2].attribute & 0x0F, 14);
}

// Each screen offers a host with keys to tap what it reads, before its wait: the menu
// its letters and Escape, the delay entry a number, the pager any key, M and Escape, the
// schematic any key (Escape too goes on), the end of a sweep any key or Escape.
TEST_F(MenuTest, EachScreenOffersTheKeysItReads) {
    const std::string menu = "RLTMWNAD\x1b";
    const std::string number = "0123456789-\b\r";
    const std::string pager = " M\x1b";
    const std::string schematic = " ";
    const std::string sweepEnd = " \x1b";
    host_.typeCodes({'D', '7', kKeyEnter, 'R'});
    typeContinueKeys(3);  // the first page, the schematic, the chart
    host_.typeCodes({'m', kKeyEscape});
    ASSERT_EQ(runMenuToEnd(), 0);
    EXPECT_EQ(host_.offeredKeys(), (std::vector<std::string>{menu, number, menu, pager, schematic,
                                                             sweepEnd, pager, menu}));
}

// Each row: the codes of one key press, then what follows until the program ends
// (Escape at the section's first pager, or Enter at the delay entry and Escape).
TEST_F(MenuTest, KeyDispatch) {
    enum class Outcome { section, delay, end, ignored };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> codes;  // one key
        Outcome outcome;
        char section;
    };
    const Case cases[] = {
        {"R", {'R'}, Outcome::section, 'R'},
        {"lower_r", {'r'}, Outcome::section, 'R'},
        {"L", {'L'}, Outcome::section, 'L'},
        {"T", {'T'}, Outcome::section, 'T'},
        {"lower_t", {'t'}, Outcome::section, 'T'},
        {"M", {'M'}, Outcome::section, 'M'},
        {"W", {'W'}, Outcome::section, 'W'},
        {"N", {'N'}, Outcome::section, 'N'},
        {"lower_n", {'n'}, Outcome::section, 'N'},
        {"D", {'D'}, Outcome::delay, 0},
        {"lower_d", {'d'}, Outcome::delay, 0},
        {"escape", {kKeyEscape}, Outcome::end, 0},
        {"unknown_letter", {'Q'}, Outcome::ignored, 0},
        {"digit", {'1'}, Outcome::ignored, 0},
        {"enter", {kKeyEnter}, Outcome::ignored, 0},
        {"right_arrow_77_runs_M", {kKeyExtended, kScanRight}, Outcome::section, 'M'},
        {"insert_82_runs_R", {kKeyExtended, kScanInsert}, Outcome::section, 'R'},
        {"f10_68_adjusts_delay", {kKeyExtended, kScanF10}, Outcome::delay, 0},
        {"f1_59_ignored", {kKeyExtended, kScanF1}, Outcome::ignored, 0},
        {"up_72_ignored", {kKeyExtended, kScanUp}, Outcome::ignored, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAtMenu();
        for (std::uint8_t code : c.codes) {
            host_.typeCodes({code});
        }
        if (c.outcome == Outcome::delay) {
            host_.typeCodes({kKeyEnter});
        }
        if (c.outcome != Outcome::end) {
            host_.typeCodes({kKeyEscape});
        }
        EXPECT_EQ(runMenuToEnd(), 0);

        // The 0 of a cursor or function key is ignored: the menu is drawn once more.
        Lines expected(c.codes.size(), kMenuToken);
        switch (c.outcome) {
            case Outcome::section:
                expected = joined({expected, firstPageOf(c.section)});
                break;
            case Outcome::delay:
                expected = joined({expected, kDelayDialogue, {kMenuToken}, kEndScreen});
                break;
            case Outcome::end:
                expected = joined({expected, kEndScreen});
                break;
            case Outcome::ignored:
                expected = joined({expected, {kMenuToken}, kEndScreen});
                break;
        }
        EXPECT_EQ(folded(), expected);
        EXPECT_TRUE(host_.scriptUsedUp());
    }
}

// "A", "a" and F7 (scan code 65) run section R to its end and go straight on to L.
TEST_F(MenuTest, AllSectionsKeysGoFromOneSectionToTheNext) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"A", {'A'}},
        {"lower_a", {'a'}},
        {"f7", {kKeyExtended, kScanF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAtMenu();
        for (std::uint8_t code : c.codes) {
            host_.typeCodes({code});
        }
        typeContinueKeys(keysToFinish('R'));
        host_.typeCodes({kKeyEscape});  // at the first pager of section L
        EXPECT_EQ(runMenuToEnd(), 0);

        const Lines lines = folded();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kMenuToken),
                  static_cast<long>(c.codes.size()));
        EXPECT_EQ(positionOf(lines, firstPageOf('R')), c.codes.size());
        const Lines pageL = firstPageOf('L');
        ASSERT_GE(lines.size(), pageL.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(pageL.size()), lines.end()),
                  pageL);
    }
}

TEST_F(MenuTest, CompleteTutorialRunsAllSixInOrderThenRedrawsTheMenu) {
    host_.typeCodes({'A'});
    for (char section : std::string_view("RLTMWN")) {
        typeContinueKeys(keysToFinish(section));
    }
    host_.typeCodes({kKeyEscape});
    ASSERT_EQ(runMenuToEnd(), 0);

    const Lines lines = folded();
    std::size_t previous = 0;
    for (char section : std::string_view("RLTMWN")) {
        SCOPED_TRACE(section);
        const std::size_t at = positionOf(lines, firstPageOf(section));
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kMenuToken), 2);
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()), joined({{kMenuToken}, kEndScreen}));
}

// "M" or "m" at a pager drops the section and the rest of the "A" run: the menu comes
// back, and no later section starts.
TEST_F(MenuTest, MenuKeyAtPagerAbandonsTheRun) {
    struct Case {
        const char* name;
        std::uint8_t pagerKey;
        bool finishSectionRFirst;
    };
    const Case cases[] = {
        {"upper_m_in_section_L", 'M', true},
        {"lower_m_in_section_R", 'm', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAtMenu();
        host_.typeCodes({'A'});
        if (c.finishSectionRFirst) {
            typeContinueKeys(keysToFinish('R'));
        }
        host_.typeCodes({c.pagerKey, kKeyEscape});
        EXPECT_EQ(runMenuToEnd(), 0);

        const Lines lines = folded();
        const Lines abandonedPage = firstPageOf(c.finishSectionRFirst ? 'L' : 'R');
        EXPECT_EQ(
            Lines(lines.end() - static_cast<std::ptrdiff_t>(abandonedPage.size() + 5), lines.end()),
            joined({abandonedPage, {kMenuToken}, kEndScreen}));
        for (char later : std::string_view("TMWN")) {
            EXPECT_EQ(positionOf(lines, firstPageOf(later)), std::string::npos) << later;
        }
        EXPECT_EQ(positionOf(lines, firstPageOf('L')) == std::string::npos, !c.finishSectionRFirst);
    }
}

// Cleared each time the menu is entered, from start-up or a pager, never by a redraw.
TEST_F(MenuTest, TargetMarkClearedOnEntryOnly) {
    host_.typeCodes({'D', kKeyEnter, 'R', 'M', kKeyEscape});
    std::vector<Flag> seen;
    host_.onKey = [&](int keyIndex) {
        seen.push_back(displayOptions.showTargetMark);
        if (keyIndex == 1 || keyIndex == 4) {
            displayOptions.showTargetMark = 1;  // as an example with a target would
        }
    };
    displayOptions.showTargetMark = 1;
    ASSERT_EQ(runMenuToEnd(), 0);
    // Keys: D (menu entered), Enter (delay), R (redrawn menu), M (pager of Example 101,
    // which has no target and so shows no cross), Escape (menu entered).
    EXPECT_EQ(seen, (std::vector<Flag>{0, 1, 1, 0, 0}));
}

TEST_F(MenuTest, DelayDialogueClampsAndKeeps) {
    struct Case {
        const char* name;
        Lines typed;
        std::uint16_t expected;
    };
    constexpr std::uint16_t kBefore = 500;
    const Case cases[] = {
        {"empty_keeps", {""}, kBefore},
        {"zero_to_2", {"0"}, 2},
        {"one_to_2", {"1"}, 2},
        {"two_kept", {"2"}, 2},
        {"negative_to_2", {"-7"}, 2},
        {"three_thousand_kept", {"3000"}, 3000},
        {"above_to_3000", {"3001"}, 3000},
        {"five_thousand_to_3000", {"5000"}, 3000},
        {"leading_blank", {" 25"}, 25},
        {"hex", {"$1F"}, 31},
        {"saturated_high_to_3000", {"99999"}, 3000},
        {"saturated_low_to_2", {"-99999"}, 2},
        {"rejected_then_number", {"25 ", "abc", "40"}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAtMenu();
        displayOptions.stepDelayMs = kBefore;
        for (const std::string& line : c.typed) {
            host_.typeText(line);
            host_.typeCodes({kKeyEnter});
        }
        EXPECT_EQ(testing::runUntilExit(promptDelay), -1);
        EXPECT_EQ(displayOptions.stepDelayMs, c.expected);
        const Lines errors(c.typed.size() - 1, std::string(testing::kIoErrorLine));
        EXPECT_EQ(host_.linesWritten(), joined({kDelayDialogue, errors}));
        EXPECT_EQ(host_.events().front().op, TraceOp::clearScreen);
        EXPECT_EQ(host_.events().back().op, TraceOp::clearScreen);
    }
}

}  // namespace
}  // namespace smith
